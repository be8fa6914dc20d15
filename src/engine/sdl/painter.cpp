#include "engine/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <SDL.h>

namespace engine::sdl {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Below this size a shape is drawn without its soft edge: a half-pixel inset would turn it inside
// out.
constexpr float kSmoothMin = 2.0f;

Color Transparent(Color c) {
    return {c.r, c.g, c.b, 0};
}

// Point on a circle: 0 degrees is straight up, angles grow clockwise (as a clock's hand).
Vec2 OnCircle(Vec2 c, float rx, float ry, float degrees) {
    float a = degrees * kDegToRad;
    return {c.x + std::sin(a) * rx, c.y - std::cos(a) * ry};
}

}  // namespace

Affine Affine::About(Vec2 pivot, float degrees, bool flipX, bool flipY) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    Affine m;
    m.a = cs * fx;
    m.b = sn * fx;
    m.c = -sn * fy;
    m.d = cs * fy;
    m.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

RectF RectF::Intersect(const RectF& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() = default;

void Painter::Clear(Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderClear(renderer_);
    clips_.clear();
}

RectF Painter::clip() const {
    return clips_.empty() ? RectF{} : clips_.back();
}

void Painter::PushClip(const RectF& rect) {
    RectF next = clips_.empty() ? rect : clips_.back().Intersect(rect);
    clips_.push_back(next);
    SDL_Rect r{static_cast<int>(std::floor(next.x)), static_cast<int>(std::floor(next.y)),
               static_cast<int>(std::ceil(next.w)), static_cast<int>(std::ceil(next.h))};
    if (r.w <= 0 || r.h <= 0) {
        // SDL reads an empty rectangle as "no clipping": clip to a pixel outside the view instead.
        r = SDL_Rect{-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::PopClip() {
    if (clips_.empty()) {
        return;
    }
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        RectF c = clips_.back();
        clips_.pop_back();
        PushClip(c);
    }
}

void Painter::AddVertex(Vec2 p, Color c) {
    SDL_Vertex v;
    Vec2 q = transform_.Apply(p);
    v.position = SDL_FPoint{q.x, q.y};
    v.color = SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha_)};
    v.tex_coord = SDL_FPoint{0, 0};
    vertices_.push_back(v);
}

void Painter::Submit() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           nullptr, 0);
        vertices_.clear();
    }
}

void Painter::AddFan(Vec2 center, Color centerColor, std::span<const Vec2> rim, Color rimColor,
                     bool closed) {
    size_t n = rim.size();
    if (n < 2) {
        return;
    }
    size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        AddVertex(center, centerColor);
        AddVertex(rim[i], rimColor);
        AddVertex(rim[(i + 1) % n], rimColor);
    }
}

void Painter::AddBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color color,
                      bool closed) {
    size_t n = std::min(outer.size(), inner.size());
    if (n < 2) {
        return;
    }
    size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % n;
        AddVertex(outer[i], color);
        AddVertex(outer[j], color);
        AddVertex(inner[i], color);
        AddVertex(inner[i], color);
        AddVertex(outer[j], color);
        AddVertex(inner[j], color);
    }
}

std::vector<Vec2> Painter::OffsetOutline(std::span<const Vec2> rim, float by) {
    const size_t n = rim.size();
    std::vector<Vec2> out(rim.begin(), rim.end());
    if (n < 3) {
        return out;
    }
    // The winding decides which side of an edge is outside (y grows downwards).
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = rim[i], b = rim[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area > 0 ? 1.0f : -1.0f;
    auto edgeNormal = [&](size_t from, size_t to, Vec2& normal) {
        const Vec2 d = rim[to] - rim[from];
        const float len = d.Length();
        if (len < 1e-4f) {
            return false;
        }
        normal = Vec2{d.y / len, -d.x / len} * side;
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        // The nearest edges of non-zero length on either side (outlines repeat corner points).
        Vec2 before{}, after{};
        bool hasBefore = false, hasAfter = false;
        for (size_t k = 1; k < n && !hasBefore; ++k) {
            hasBefore = edgeNormal((i + n - k) % n, (i + n - k + 1) % n, before);
        }
        for (size_t k = 0; k + 1 < n && !hasAfter; ++k) {
            hasAfter = edgeNormal((i + k) % n, (i + k + 1) % n, after);
        }
        if (!hasBefore || !hasAfter) {
            continue;
        }
        Vec2 normal = before + after;
        const float len = normal.Length();
        if (len < 1e-4f) {
            continue;
        }
        normal = normal * (1.0f / len);
        // Mitred so that both edges move by `by`, capped at sharp corners.
        const float cosHalf = std::max(0.5f, normal.x * after.x + normal.y * after.y);
        out[i] = rim[i] + normal * (by / cosHalf);
    }
    return out;
}

void Painter::AddFringe(std::span<const Vec2> edge, std::span<const Vec2> fade,
                        std::span<const Color> colours, bool closed) {
    const size_t n = std::min({edge.size(), fade.size(), colours.size()});
    if (n < 2) {
        return;
    }
    const size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % n;
        AddVertex(edge[i], colours[i]);
        AddVertex(fade[i], Transparent(colours[i]));
        AddVertex(edge[j], colours[j]);
        AddVertex(edge[j], colours[j]);
        AddVertex(fade[i], Transparent(colours[i]));
        AddVertex(fade[j], Transparent(colours[j]));
    }
}

template <class ColourAt>
void Painter::AddSmoothFill(Vec2 center, Color centerColor, std::span<const Vec2> rim,
                            ColourAt colourAt) {
    const auto edge = OffsetOutline(rim, -0.5f);
    const auto fade = OffsetOutline(rim, 0.5f);
    std::vector<Color> colours;
    colours.reserve(edge.size());
    for (const Vec2& p : edge) {
        colours.push_back(colourAt(p));
    }
    for (size_t i = 0; i < edge.size(); ++i) {
        const size_t j = (i + 1) % edge.size();
        AddVertex(center, centerColor);
        AddVertex(edge[i], colours[i]);
        AddVertex(edge[j], colours[j]);
    }
    AddFringe(edge, fade, colours, true);
}

int Painter::Segments(float radius, float sweepDegrees) {
    // About one segment per 3 px of arc, at least 3 per quarter turn: smooth at any size, cheap
    // for the small icons.
    float arc = std::abs(sweepDegrees) * kDegToRad * std::max(radius, 1.0f);
    int byLength = static_cast<int>(arc / 3.0f);
    int byAngle = static_cast<int>(std::abs(sweepDegrees) / 30.0f);
    return std::clamp(std::max(byLength, byAngle), 3, 256);
}

void Painter::FillRect(const RectF& rect, Color color) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    FillGradient(rect, color, color, GradientDirection::Vertical);
}

void Painter::FillGradient(const RectF& r, Color from, Color to, GradientDirection direction) {
    if (r.w <= 0 || r.h <= 0) {
        return;
    }
    bool vertical = direction == GradientDirection::Vertical;
    Color tl = from, tr = vertical ? from : to, bl = vertical ? to : from, br = to;
    AddVertex({r.x, r.y}, tl);
    AddVertex({r.right(), r.y}, tr);
    AddVertex({r.x, r.bottom()}, bl);
    AddVertex({r.x, r.bottom()}, bl);
    AddVertex({r.right(), r.y}, tr);
    AddVertex({r.right(), r.bottom()}, br);
    Submit();
}

std::vector<Vec2> Painter::RoundedOutline(const RectF& r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    std::vector<Vec2> pts;
    if (radius < 0.5f) {
        return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    }
    int seg = Segments(radius, 90);
    // Corner centres clockwise from the top-left, each sweeping its quarter.
    const Vec2 centers[4] = {{r.x + radius, r.y + radius},
                             {r.right() - radius, r.y + radius},
                             {r.right() - radius, r.bottom() - radius},
                             {r.x + radius, r.bottom() - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = 270.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= seg; ++i) {
            float a = start + 90.0f * static_cast<float>(i) / static_cast<float>(seg);
            pts.push_back(OnCircle(centers[corner], radius, radius, a));
        }
    }
    return pts;
}

std::vector<Vec2> Painter::EllipseOutline(Vec2 c, float rx, float ry) {
    int seg = Segments(std::max(rx, ry), 360);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(seg));
    for (int i = 0; i < seg; ++i) {
        pts.push_back(
            OnCircle(c, rx, ry, 360.0f * static_cast<float>(i) / static_cast<float>(seg)));
    }
    return pts;
}

void Painter::FillRoundedRect(const RectF& rect, float radius, Color color) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    auto pts = RoundedOutline(rect, radius);
    if (radius < 0.5f || std::min(rect.w, rect.h) < kSmoothMin) {
        AddFan(rect.center(), color, pts, color, true);
    } else {
        AddSmoothFill(rect.center(), color, pts, [color](Vec2) { return color; });
    }
    Submit();
}

void Painter::FillRoundedGradient(const RectF& rect, float radius, Color top, Color bottom) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    auto pts = RoundedOutline(rect, radius);
    Vec2 c = rect.center();
    Color mid = Lerp(top, bottom, 0.5f);
    auto shade = [&](Vec2 p) {
        return Lerp(top, bottom, std::clamp((p.y - rect.y) / rect.h, 0.f, 1.f));
    };
    if (radius < 0.5f || std::min(rect.w, rect.h) < kSmoothMin) {
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec2& a = pts[i];
            const Vec2& b = pts[(i + 1) % pts.size()];
            AddVertex(c, mid);
            AddVertex(a, shade(a));
            AddVertex(b, shade(b));
        }
    } else {
        AddSmoothFill(c, mid, pts, shade);
    }
    Submit();
}

void Painter::OutlineRoundedRect(const RectF& rect, float radius, float thickness, Color color) {
    if (rect.w <= 0 || rect.h <= 0 || thickness <= 0) {
        return;
    }
    thickness = std::min(thickness, std::min(rect.w, rect.h) * 0.5f);
    auto outer = RoundedOutline(rect, radius);
    // The inner edge keeps the same point count so the band pairs up corner for corner.
    RectF in = rect.Inset(thickness);
    float innerRadius = std::max(0.0f, radius - thickness);
    std::vector<Vec2> inner;
    if (outer.size() == 4) {
        inner = RoundedOutline(in, 0);
    } else {
        int seg = static_cast<int>(outer.size() / 4) - 1;
        const Vec2 centers[4] = {{in.x + innerRadius, in.y + innerRadius},
                                 {in.right() - innerRadius, in.y + innerRadius},
                                 {in.right() - innerRadius, in.bottom() - innerRadius},
                                 {in.x + innerRadius, in.bottom() - innerRadius}};
        for (int corner = 0; corner < 4; ++corner) {
            float start = 270.0f + 90.0f * static_cast<float>(corner);
            for (int i = 0; i <= seg; ++i) {
                float a = start + 90.0f * static_cast<float>(i) / static_cast<float>(seg);
                inner.push_back(OnCircle(centers[corner], innerRadius, innerRadius, a));
            }
        }
    }
    if (outer.size() == 4 || thickness < kSmoothMin) {
        AddBand(outer, inner, color, true);
    } else {
        // The solid band between the two soft edges, each edge fading outwards of the band.
        const auto outerEdge = OffsetOutline(outer, -0.5f);
        const auto innerEdge = OffsetOutline(inner, 0.5f);
        AddBand(outerEdge, innerEdge, color, true);
        const std::vector<Color> colours(outer.size(), color);
        AddFringe(outerEdge, OffsetOutline(outer, 0.5f), colours, true);
        AddFringe(innerEdge, OffsetOutline(inner, -0.5f), colours, true);
    }
    Submit();
}

void Painter::FillEllipse(Vec2 center, float rx, float ry, Color color) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    auto pts = EllipseOutline(center, rx, ry);
    if (std::min(rx, ry) * 2 < kSmoothMin) {
        AddFan(center, color, pts, color, true);
    } else {
        AddSmoothFill(center, color, pts, [color](Vec2) { return color; });
    }
    Submit();
}

void Painter::FillRing(Vec2 center, float outer, float inner, Color color) {
    FillArc(center, outer, inner, 0, 360, color);
}

void Painter::FillPie(Vec2 center, float radius, float startDegrees, float sweepDegrees,
                      Color color) {
    if (radius <= 0 || sweepDegrees == 0) {
        return;
    }
    sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
    int seg = Segments(radius, sweepDegrees);
    // The curved edge is soft; the straight ones from the centre stay as they are.
    const bool smooth = radius * 2 >= kSmoothMin;
    const float edge = smooth ? radius - 0.5f : radius;
    std::vector<Vec2> rim, fade;
    rim.reserve(static_cast<size_t>(seg) + 1);
    for (int i = 0; i <= seg; ++i) {
        const float a =
            startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(seg);
        rim.push_back(OnCircle(center, edge, edge, a));
        if (smooth) {
            fade.push_back(OnCircle(center, radius + 0.5f, radius + 0.5f, a));
        }
    }
    AddFan(center, color, rim, color, false);
    if (smooth) {
        const std::vector<Color> colours(rim.size(), color);
        AddFringe(rim, fade, colours, false);
    }
    Submit();
}

void Painter::FillArc(Vec2 center, float outer, float inner, float startDegrees, float sweepDegrees,
                      Color color) {
    if (outer <= 0 || sweepDegrees == 0) {
        return;
    }
    inner = std::clamp(inner, 0.0f, outer);
    sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
    int seg = Segments(outer, sweepDegrees);
    // Soft edges along both circles when the band is wide enough for them.
    const bool smooth = outer - inner >= kSmoothMin;
    const float edgeOut = smooth ? outer - 0.5f : outer;
    const float edgeIn = smooth && inner > 0 ? inner + 0.5f : inner;
    std::vector<Vec2> o, in, oFade, inFade;
    for (int i = 0; i <= seg; ++i) {
        float a = startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(seg);
        o.push_back(OnCircle(center, edgeOut, edgeOut, a));
        in.push_back(OnCircle(center, edgeIn, edgeIn, a));
        if (smooth) {
            oFade.push_back(OnCircle(center, outer + 0.5f, outer + 0.5f, a));
            const float innerFade = std::max(0.0f, inner - 0.5f);
            inFade.push_back(OnCircle(center, innerFade, innerFade, a));
        }
    }
    AddBand(o, in, color, false);
    if (smooth) {
        const std::vector<Color> colours(o.size(), color);
        AddFringe(o, oFade, colours, false);
        if (inner > 0) {
            AddFringe(in, inFade, colours, false);
        }
    }
    Submit();
}

void Painter::FillConvex(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) {
        return;
    }
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        AddVertex(points[0], color);
        AddVertex(points[i], color);
        AddVertex(points[i + 1], color);
    }
    Submit();
}

void Painter::Line(Vec2 a, Vec2 b, float thickness, Color color) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0 || thickness <= 0) {
        return;
    }
    Vec2 n{-d.y / len * thickness * 0.5f, d.x / len * thickness * 0.5f};
    const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
    FillConvex(quad, color);
}

void Painter::OutlinePolygon(std::span<const Vec2> points, float thickness, Color color) {
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        Line(a, b, thickness, color);
        // Round joints so thick outlines have no notches at the corners.
        if (thickness > 2) {
            FillCircle(a, thickness * 0.5f, color);
        }
    }
}

void Painter::FillStar(Vec2 center, float outer, float inner, int points, Color color) {
    if (points < 2 || outer <= 0) {
        return;
    }
    int n = points * 2;
    std::vector<Vec2> rim;
    for (int i = 0; i < n; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        rim.push_back(
            OnCircle(center, r, r, 360.0f * static_cast<float>(i) / static_cast<float>(n)));
    }
    AddFan(center, color, rim, color, true);
    Submit();
}

RectF Painter::Portion(const RectF& r, float amount, FillEdge edge) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    switch (edge) {
        case FillEdge::Left:
            return {r.x, r.y, r.w * amount, r.h};
        case FillEdge::Right:
            return {r.right() - r.w * amount, r.y, r.w * amount, r.h};
        case FillEdge::Top:
            return {r.x, r.y, r.w, r.h * amount};
        case FillEdge::Bottom:
            return {r.x, r.bottom() - r.h * amount, r.w, r.h * amount};
    }
    return r;
}

}  // namespace engine::sdl
