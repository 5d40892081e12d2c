// start_hygiene_test.cpp: the real game started the ways a launcher or a
// shell may start it: its standard streams closed, or its output piped to a
// reader that goes away. Each time it opens its window, draws, saves on F5
// and quits with 0, as when its log goes to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/files/save_file.h"
#include "program/program_run.h"
#include "raylib.h"
#include "support/image_guards.h"

namespace {

namespace fs = std::filesystem;
using programtest::ProgramRun;
using programtest::Quote;
using programtest::ReadFile;

constexpr unsigned kSeed = 42;

// How many distinct colours a sparse grid of the picture holds, and its width.
std::size_t DistinctColours(const fs::path& path, int& width) {
    Image image = LoadImage(path.string().c_str());
    testsupport::ImageGuard guard(image);
    width = image.width;
    std::set<unsigned> seen;
    for (int y = 0; y < image.height; y += 7) {
        for (int x = 0; x < image.width; x += 7) {
            const Color c = GetImageColor(image, x, y);
            seen.insert(unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b));
        }
    }
    return seen.size();
}

struct StartRow {
    const char* name;         // how the game was started
    std::string beforeStart;  // shell commands run just before it
    std::string streams;      // its standard streams, as redirections
    std::string firstSteps;   // driver steps once its window is there
    bool logRead;             // its whole log reaches game.log
};

// In play: the save (F5), a picture of what the game drew (F12), then the
// way out through the pause menu, each step confirmed without the log.
const std::string kPlayAndQuit = "key_file F5 savegame.dat; key_file F12 build/screenshot_" + std::to_string(kSeed) +
                                 ".png; pause_unlogged; quit_unlogged";

TEST_F(ProgramRun, StartedWithClosedOrAbandonedStreamsItPlaysSavesAndQuitsCleanly) {
    const std::vector<StartRow> rows = {
        {"output to a file", "", "> game.log 2>&1", "", true},
        {"input, output and errors closed", "", "<&- >&- 2>&-", "", false},
        {"output alone closed", "", ">&- 2> game.log", "", false},
        // The reader takes the first line and leaves; the game is driven on
        // only once it has gone, so every later line meets a broken pipe.
        {"output piped to a reader that leaves",
         "rm -f out.pipe; mkfifo out.pipe; head -n 1 < out.pipe > game.log & READER=$!;", "> out.pipe 2>&1",
         "await_reader_gone; ", false},
    };
    const std::string steps = ". " + Quote(PALEWICK_SOURCE_DIR "/tests/program/unlogged_steps.sh") + "; ";
    for (const StartRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(dir / "build");
        fs::remove(dir / "savegame.dat");
        std::ofstream(dir / "settings.ini", std::ios::binary) << "renderDistance=4\n";
        beforeStart = row.beforeStart;
        streams = row.streams;
        Run("KIRN_AUTOSTART=" + std::to_string(kSeed),
            steps + "await_window_unlogged; " + row.firstSteps + kPlayAndQuit);
        EXPECT_EQ(exitCode, 0) << log;

        const std::string bytes = ReadFile(dir / "savegame.dat");
        SaveData save;
        EXPECT_TRUE(DecodeSave(std::vector<uint8_t>(bytes.begin(), bytes.end()), save)) << bytes.size();
        EXPECT_EQ(save.seed, kSeed);

        int width = 0;
        const std::size_t colours = DistinctColours(dir / "build" / ("screenshot_" + std::to_string(kSeed) + ".png"),
                                                    width);
        EXPECT_EQ(width, 1600);
        // A world with its HUD, not a blank frame.
        EXPECT_GT(colours, 50u);

        // The way out ran whole: the settings were written on it.
        const std::string ini = ReadFile(dir / "settings.ini");
        EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 6) << ini;

        if (row.logRead) {
            // The game's own last step is its line with the code it returns.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "EXIT: code " + std::to_string(exitCode)) << log;
        } else if (!row.beforeStart.empty()) {
            // The reader was there and took its line.
            EXPECT_NE(log, "");
        }
    }
}

}  // namespace
