#pragma once

#include <span>
#include <vector>

#include "engine/math/vec.hpp"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine::sdl {

// A rectangle in output pixels; y grows downwards.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    constexpr bool operator==(const RectF&) const = default;
    RectF Inset(float by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
    RectF Intersect(const RectF& o) const;
};

// A 2D affine map applied to every point drawn: turns and mirrors sprites about their pivot.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Turns by `degrees` clockwise (y down) and mirrors about `pivot`.
    static Affine About(Vec2 pivot, float degrees, bool flipX, bool flipY);
};

enum class GradientDirection { Vertical, Horizontal };

// Which edge a partial (horizontal or vertical) fill grows from.
enum class FillEdge { Left, Right, Top, Bottom };

// The procedural drawing toolkit every sprite, panel and icon of the game is made of: flat shapes,
// gradients and outlines drawn as triangles. Rounded shapes (rounded rectangles, ellipses, rings,
// arcs) get anti-aliased edges: a fringe one pixel wide fading to transparent. Colours are
// multiplied by the current alpha, so a faded panel fades everything inside it.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    SDL_Renderer* renderer() const { return renderer_; }

    void Clear(Color color);

    // Opacity multiplied into every colour drawn (canvas-group alpha).
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }

    // Every point drawn goes through this map (identity by default); clipping stays on screen.
    void SetTransform(const Affine& transform) { transform_ = transform; }
    void ResetTransform() { transform_ = Affine{}; }

    // Clipping: each pushed rectangle narrows the previous one (scroll views inside scroll views).
    void PushClip(const RectF& rect);
    void PopClip();
    bool clipped() const { return !clips_.empty(); }
    RectF clip() const;

    void FillRect(const RectF& rect, Color color);
    void FillGradient(const RectF& rect, Color from, Color to, GradientDirection direction);
    void FillRoundedRect(const RectF& rect, float radius, Color color);
    // A rounded rectangle shaded from `top` to `bottom`.
    void FillRoundedGradient(const RectF& rect, float radius, Color top, Color bottom);
    void OutlineRoundedRect(const RectF& rect, float radius, float thickness, Color color);
    void FillEllipse(Vec2 center, float rx, float ry, Color color);
    void FillCircle(Vec2 center, float radius, Color color) {
        FillEllipse(center, radius, radius, color);
    }
    // A ring between two radii: circle outlines and the patience clocks' rims.
    void FillRing(Vec2 center, float outer, float inner, Color color);
    // A pie slice from `startDegrees` (0 = up, clockwise) sweeping `sweepDegrees`.
    void FillPie(Vec2 center, float radius, float startDegrees, float sweepDegrees, Color color);
    // A band of a ring from `startDegrees` sweeping `sweepDegrees`.
    void FillArc(Vec2 center, float outer, float inner, float startDegrees, float sweepDegrees,
                 Color color);
    // Convex polygon in any winding.
    void FillConvex(std::span<const Vec2> points, Color color);
    void OutlinePolygon(std::span<const Vec2> points, float thickness, Color color);
    void Line(Vec2 a, Vec2 b, float thickness, Color color);
    // A star of `points` tips; inner and outer radii.
    void FillStar(Vec2 center, float outer, float inner, int points, Color color);
    // The part `amount` (0..1) of a rectangle that grows from `edge`: bars filled horizontally or
    // vertically.
    static RectF Portion(const RectF& rect, float amount, FillEdge edge);

    // Outline of a rounded rectangle as points (clockwise from the top-left corner).
    static std::vector<Vec2> RoundedOutline(const RectF& rect, float radius);
    static std::vector<Vec2> EllipseOutline(Vec2 center, float rx, float ry);

private:
    void Submit();
    void AddVertex(Vec2 p, Color c);
    void AddFan(Vec2 center, Color centerColor, std::span<const Vec2> rim, Color rimColor,
                bool closed);
    void AddBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color color,
                 bool closed);
    // A fill of a closed convex outline with a soft edge one pixel wide centred on the outline,
    // so curves and slanted edges are smooth rather than stepped. `colourAt` gives each point's
    // colour (gradients).
    template <class ColourAt>
    void AddSmoothFill(Vec2 center, Color centerColor, std::span<const Vec2> rim,
                       ColourAt colourAt);
    // The soft edge alone: from `edge` at its colour to `fade` (the same points moved half a pixel
    // out, and the edge half a pixel in) at no alpha.
    void AddFringe(std::span<const Vec2> edge, std::span<const Vec2> fade,
                   std::span<const Color> colours, bool closed);
    // Every point of a closed outline moved `by` pixels along its outward normal.
    static std::vector<Vec2> OffsetOutline(std::span<const Vec2> rim, float by);
    static int Segments(float radius, float sweepDegrees);

    SDL_Renderer* renderer_;
    float alpha_ = 1.0f;
    Affine transform_;
    std::vector<RectF> clips_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::sdl
