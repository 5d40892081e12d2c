// screen_fx.h: the post-processing stage of the frame: the scene capture and its
// presentation (plain or smoothed), cloud shadows, distance fog, falling snow and
// the frost rim, with the plain arithmetic behind them kept testable.
#pragma once
#include <cstdint>

#include "raylib.h"
#include "world/atmosphere.h"

namespace cfg {

// Smallest size of the capture targets, whatever the window.
inline constexpr int fxMinWidth = 320;
inline constexpr int fxMinHeight = 200;
// The fog covers the scene at most this opaque.
inline constexpr float fxFogOpacity = 0.92f;
// Snowfall: no snow at or below the first intensity, blizzard streaks above the second.
inline constexpr float fxSnowThreshold = 0.02f;
inline constexpr float fxBlizzardThreshold = 0.62f;
inline constexpr uint32_t fxSnowSeed = 0x51ed270b;
inline constexpr Color fxSnowColour{242, 247, 255, 255};
// Frost below this intensity is not drawn.
inline constexpr float fxFrostThreshold = 0.01f;

}  // namespace cfg

// GLSL 330 fragment sources of the four full-screen shaders, run with raylib's
// default vertex shader. The game uses DefaultScreenFxSources; tests may hand
// in a broken one to see its feature switched off.
struct ScreenFxSources {
    const char* fxaa;    // the smoothing of the presented frame
    const char* fog;     // distance fog around the view centre
    const char* aerial;  // drifting cloud shadows
    const char* frost;   // the frost rim at the screen's edges
};
ScreenFxSources DefaultScreenFxSources();

// Size of the capture targets for a window size.
struct FxTargetSize {
    int width;   // pixels, at least cfg::fxMinWidth
    int height;  // pixels, at least cfg::fxMinHeight
};
FxTargetSize FxTargetSizeFor(int windowWidth, int windowHeight);

// Uniforms of the fog pass for an atmosphere on a target of the given size.
struct FogUniforms {
    float color[4];       // the fog colour, 0..1, and its opacity at full fog
    Vector2 center;       // the view centre as a fraction of the target, (0.5, 0.5)
    Vector2 screen;       // pixels of the capture target
    float start;          // world units from the centre where the fog begins
    float end;            // world units where it is full
    float pixelsPerUnit;  // the view's scale
};
FogUniforms FogUniformsFor(const Atmosphere& atmosphere, float pixelsPerUnit, int width, int height);

// The frost pass draws only above the threshold, with the intensity clamped to 0..1.
bool FrostVisible(float intensity);
float FrostUniform(float intensity);

// One frame's snowfall for a weather intensity: count 0 means no snow.
struct SnowPass {
    float weather;  // the weather intensity it was made for, 0..1
    int count;      // particles this frame; 0: no snow
    float vx;       // screen pixels per second across, before each particle's own factor
    float vy;       // screen pixels per second down, likewise
    bool streaks;   // a blizzard's streaks instead of flakes
};
SnowPass SnowPassFor(float weather);

// Where and how one particle is drawn: a streak from position to tail with the
// given width, or a flake of the given radius at position.
struct SnowParticle {
    Vector2 position;  // screen pixels
    Vector2 tail;      // screen pixels: a streak's other end
    float width;       // pixels of a streak's line
    float radius;      // pixels of a flake
    Color colour;      // faded by the particle's own alpha
};
// Particle `index` of a pass at a time, on a screen of the given size (> 0).
SnowParticle SnowParticleAt(const SnowPass& pass, int index, float time, float screenWidth, float screenHeight);

// The post-processing stage. Owns both capture targets, the white texture and
// the four shaders, frees them on destruction, and is never copied. Every
// resource that fails to load switches off only its own feature.
class ScreenFx {
public:
    ScreenFx();
    explicit ScreenFx(const ScreenFxSources& sources);
    ~ScreenFx();
    ScreenFx(const ScreenFx&) = delete;
    ScreenFx& operator=(const ScreenFx&) = delete;

    // Sizes the capture targets for a window of that size. Nothing happens when
    // they already have the size it gives: they never go below their minimum,
    // so a tiny window is compared by that size and not recreated every frame.
    void Resize(int newWidth, int newHeight);
    void BeginCapture();
    void EndCapture();
    void DrawFullscreen(Shader shader);
    void DrawCapturedFrame();
    void Present();
    void DrawFog(const Atmosphere& atmosphere, float pixelsPerUnit);
    void DrawAerial(float time, Vector2 center, float pixelsPerUnit);
    void DrawWeather(const Atmosphere& atmosphere, float time);
    void DrawFrost(float intensity, float time);

    RenderTexture2D scene{};  // the captured scene; id 0 when it failed or no window
    RenderTexture2D post{};   // the smoothing pass's second target; id 0 skips smoothing
    Texture2D white{};        // one white pixel that the full-screen shaders are drawn with
    int width = 0;            // pixels of the capture targets (not the window's)
    int height = 0;           // pixels of the capture targets (not the window's)
    // Each shader with the locations of its uniforms; id 0 or a location of
    // -1 (not found) switches off only that shader or that uniform.
    Shader fxaaShader{};              // smoothing of the presented frame
    bool fxaaEnabled = false;         // the player's setting
    int locTexel = -1;                // one pixel's size in texture coordinates
    Shader fogShader{};               // distance fog
    int locFogColor = -1;             // FogUniforms::color
    int locFogCenter = -1;            // FogUniforms::center
    int locFogScreen = -1;            // FogUniforms::screen
    int locFogStart = -1;             // FogUniforms::start
    int locFogEnd = -1;               // FogUniforms::end
    int locFogPixelsPerUnit = -1;     // FogUniforms::pixelsPerUnit
    Shader aerialShader{};            // cloud shadows
    int locAerialTime = -1;           // world time, seconds
    int locAerialCamera = -1;         // the view centre, world x/z
    int locAerialScreen = -1;         // pixels of the capture target
    int locAerialPixelsPerUnit = -1;  // the view's scale
    Shader frostShader{};             // frost rim
    int locFrostIntensity = -1;       // 0..1
    int locFrostTime = -1;            // world time, seconds
};
