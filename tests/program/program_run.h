// program_run.h: runs the real game executable in a fresh temporary working
// directory with chosen debug variables, and reads back its exit status and
// log. A driver, steps of driver.sh (its pid is in $GAME), may drive the
// running game; a step it could not confirm fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

namespace fs = std::filesystem;

// Driver steps that quit the game as a player does, through the pause menu's
// exit dialog: Up takes "Выход", Enter opens its dialog on "Отмена", Left
// takes "Выйти из игры". A driven run ends so, never by its clock, so that
// no step races the game's own end.
inline const std::string kQuitFromPauseMenu =
    "key_shown Up; key_shown Return; key_shown Left; key Return 'Window closed successfully'";
inline const std::string kQuitFromPlay = "key Escape 'MENU: opened'; " + kQuitFromPauseMenu;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The text as one single-quoted shell word.
inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

class ProgramRun : public ::testing::Test {
protected:
    ProgramRun() {
        std::string pattern = (fs::temp_directory_path() / "palewick-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
        }
    }
    ~ProgramRun() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs the game with only the given debug variables (each "NAME=value";
    // any KIRN_ variable of the test's own environment is removed) until it
    // ends by itself or the driver ends it. A guard stops a hung game; it is
    // far beyond a driven run's length, which a busy machine may stretch.
    void Run(const std::string& variables, const std::string& driver = "") {
        ASSERT_FALSE(dir.empty());
        // Every file read back is this run's: the last run's log would
        // otherwise stand until the game's shell, in the background, is
        // scheduled to empty it, and the driver could act on its lines.
        std::string script = "cd " + Quote(dir.string()) + " || exit 1; rm -f driver.fail game.log exit.code; ";
        script += beforeStart + " env $(env | grep -o '^KIRN_[A-Z_]*' | sed 's/^/-u /') " + variables +
                  " timeout 300 " + Quote(PALEWICK_EXE) + " " + streams + " & GAME=$!; ";
        if (!driver.empty()) {
            // The driver finds frame_probe on its path.
            script += "( PATH=" + Quote(PALEWICK_FRAME_PROBE_DIR) + ":$PATH; . " +
                      Quote(PALEWICK_SOURCE_DIR "/tests/program/driver.sh") + "; " + driver + " ); ";
        }
        script += "wait $GAME; echo $? > exit.code";
        // The shared test display now and then refuses a new connection
        // outright; that says nothing of the game, so such a run is made
        // once more. A game that cannot open a display twice still fails.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_EQ(std::system(("bash -c " + Quote(script)).c_str()), 0);
            log = ReadFile(dir / "game.log");
            if (log.find("Failed to open display") == std::string::npos) break;
            std::fprintf(stderr, "program test: the display refused the game (attempt %d)\n", attempt + 1);
        }
        exitCode = std::atoi(ReadFile(dir / "exit.code").c_str());
        EXPECT_EQ(ReadFile(dir / "driver.fail"), "") << log;
        lines.clear();
        std::istringstream text(log);
        std::string l;
        while (std::getline(text, l)) {
            // raylib's prefix ("INFO: ") comes first, the game's line after it.
            const std::size_t at = l.find(": ");
            lines.push_back(at == std::string::npos ? l : l.substr(at + 2));
        }
    }

    bool LogHasLine(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

    // Index of the first game log line starting with the text, or -1.
    int Find(const std::string& start) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }

    // Where the game's standard streams go, as shell redirections, and shell
    // commands run in its folder just before it starts (a reader of its
    // output, say). By default its output and errors go to game.log.
    std::string streams = "> game.log 2>&1";
    std::string beforeStart;

    fs::path dir;
    std::string log;
    std::vector<std::string> lines;
    int exitCode = -1;
};

}  // namespace programtest
