// frame_layout.h: the numbers a frame is drawn with (view offsets, ground
// tint, haze, frost, the player figure's shape, the end overlay's texts) as
// pure functions, so the frame drawing only issues the draw calls.
#pragma once
#include "raylib.h"

namespace frame {

// The gentle roll of the view while the player stands on the deck, in world
// units, at world time t.
Vector2 DeckSway(float t);
// The view offset of a screen shake in world units: the screen jumps by up to
// shake pixels at every zoom. Zero for a shake of 0.05 or less or no scale.
Vector2 ShakeOffset(float shake, float scale, float clock);

// The light colour (0..1 per channel) as a byte tint, pulled toward a cold
// blue-grey as the airship climbs.
Color GroundTint(Vector3 lightColour, float altitudeFraction);
float HazeAlpha(float altitudeFraction);
// The tower roof's outward push about the screen centre; lessens with height.
float TowerParallax(float altitudeFraction);

struct FrostInputs {
    float airTemperature;  // degrees C, the atmosphere's eased air
    float warmth;          // the player's warmth need, 0..100
    bool onDeck;           // the player's feet are on the airship's deck
    float cabinTemp;       // degrees C of the airship's cabin
    bool gameOver;         // any end shows full frost
};
float FrostIntensity(const FrostInputs& in);

// The player figure: its size in pixels and its facing on screen.
float FigureSize(float scale);
struct FigureAxes {
    Vector2 forward;  // unit screen direction the figure faces
    Vector2 side;     // unit screen direction across: forward turned a quarter turn clockwise
};
// From the x and z of the player's forward; no facing means up the screen.
FigureAxes FigureAxesFor(float fx, float fz);
// P + along J u + across J v.
Vector2 FigurePoint(Vector2 p, const FigureAxes& axes, float size, float along, float across);

// Alpha of a shot trace with that much life left (fired at 0.35 s).
float TraceFade(float life);
// Centre alpha of the muzzle flash (lit for 0.07 s).
float FlashAlpha(float flashTimer);

struct EndState {
    bool won;              // the settlement was saved
    bool settlementFroze;  // the settlement's survivors froze
    bool froze;            // the player froze to death; none of the three: killed
};
const char* EndTitle(const EndState& s);
const char* EndHint(bool won);

// The UI space the interface is laid out in, UI pixels; the UI pass scales it
// to the window (UiFitFor).
inline constexpr int kUiWidth = 1600;
inline constexpr int kUiHeight = 900;
// The UI space's vertical centre line, UI pixels: centred texts and the
// compass stand on it.
inline constexpr float kUiCentreX = static_cast<float>(kUiWidth) / 2.0f;
// The width's zoom: window width over 1600, 1 when the width is not positive.
float UiScale(int windowWidth);

// Where the UI space stands in a window: window x = offsetX + UI x * scale,
// window y = UI y * scale.
struct UiFit {
    float scale;    // window pixels per UI pixel
    float offsetX;  // window pixels left of the UI space, whole pixels
};
// The width's zoom while the window's height holds the 900 rows at it (every
// 16:9 size, and taller windows); in a window wider than that the height's
// zoom, the UI space centred across it, so its foot is never cut off.
UiFit UiFitFor(int windowWidth, int windowHeight);
// The whole window in UI space, and never less than the UI space itself: what
// a dim over the screen fills.
Rectangle UiCover(int windowWidth, int windowHeight);

// Rows of the two-band backdrop behind the main menu with no world.
struct Backdrop {
    int skyHeight;     // window pixels of the sky band from the top
    int groundTop;     // window row where the snow band begins
    int groundHeight;  // window pixels of the snow band
};
Backdrop BackdropFor(int windowHeight);

}  // namespace frame

// A window point in UI space, the inverse of the fit.
Vector2 ToUiSpace(Vector2 point, const frame::UiFit& fit);
