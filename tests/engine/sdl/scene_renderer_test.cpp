/*
 * Checks what the scene renderer draws by building small scenes, stepping a frame and comparing
 * single pixels or areas of the captured picture. UI objects hang under one canvas that is made on
 * first use, while world sprites are scene roots. Positions in both spaces match pixels of the
 * 1280x720 frame one to one, with y growing downwards, so expected pixels can be worked out from
 * the sizes in each test. Some tests also ask the renderer directly about its fonts, its baked
 * sprites or its frame signature.
 */
#include <gtest/gtest.h>

#include "engine/sdl/sdl_test_support.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"

namespace velmora::testing {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

class SceneRendererTest : public RenderTest {
protected:
    // Creates the canvas on the first call and returns the same one afterwards. A test with world
    // sprites alone therefore has no canvas at all.
    engine::GameObject& Canvas() {
        if (!canvas_) {
            canvas_ = &scene().CreateRoot("Canvas");
            canvas_->AddComponent<engine::RectTransform>();
            canvas_->AddComponent<engine::Canvas>();
        }
        return *canvas_;
    }
    // A flat image (no sprite) placed by its top-left corner in canvas units.
    engine::Image& Box(engine::GameObject& parent, Vec2 topLeft, Vec2 size, Color color) {
        engine::GameObject& o = parent.CreateChild("Box");
        auto& rt = o.AddComponent<engine::RectTransform>();
        // With anchors and pivot all at zero, the position is the box's top-left corner: {620,
        // 340} with size {40, 40} covers x 620 to 660 and y 340 to 380.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = size;
        rt.anchoredPosition = topLeft;
        auto& image = o.AddComponent<engine::Image>();
        image.color = color;
        return image;
    }
    // The sprite is centred on `at` and 100 units wide, so one at x 600 covers 550 to 650. A
    // smaller z is nearer to the camera.
    engine::SpriteRenderer& WorldBox(Vec2 at, float z, Color color) {
        engine::GameObject& o = scene().CreateRoot("Sprite");
        o.transform().SetLocalPosition({at.x, at.y, z});
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.size = {100, 100};
        sprite.color = color;
        return sprite;
    }

    // Not owned here: the object belongs to the scene. Null until Canvas() is first called.
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(SceneRendererTest, WorldSpritesNearerTheCameraCoverFartherOnesAndTheCanvasCoversBoth) {
    WorldBox({600, 360}, 5, kRed);   // far
    WorldBox({650, 360}, 1, kBlue);  // near: drawn over the red one where they overlap
    Frames(1);
    auto frame = Capture();
    // Red covers x 550 to 650 and blue 600 to 700. The four samples hit red alone, the overlap,
    // blue alone and the empty background.
    EXPECT_TRUE(PixelIs(frame, 560, 360, kRed));
    EXPECT_TRUE(PixelIs(frame, 630, 360, kBlue));
    EXPECT_TRUE(PixelIs(frame, 690, 360, kBlue));
    EXPECT_TRUE(PixelIs(frame, 750, 360, Color::Black()));

    // Lies inside the area where blue covers red, so green at (640, 360) shows the canvas in front
    // of both sprites.
    Box(Canvas(), {620, 340}, {40, 40}, kGreen);
    Frames(1);
    frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 640, 360, kGreen));
    EXPECT_TRUE(PixelIs(frame, 560, 360, kRed));
}

TEST_F(SceneRendererTest, FilledImagesDrawOnlyTheirFillFromTheOrigin) {
    struct Case {
        engine::FillMethod method;
        int origin;
        Vec2 filledPoint;  // offset inside the 200x200 box
        Vec2 emptyPoint;
    };
    // The sample points fix what each origin means: horizontal 0 fills from the left and 1 from
    // the right, vertical 0 from the bottom and 1 from the top.
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0, {40, 100}, {160, 100}},
        {engine::FillMethod::Horizontal, 1, {160, 100}, {40, 100}},
        {engine::FillMethod::Vertical, 0, {100, 160}, {100, 40}},
        {engine::FillMethod::Vertical, 1, {100, 40}, {100, 160}},
        // Radial from the top, clockwise, a quarter: only the upper-right quadrant.
        {engine::FillMethod::Radial360, 2, {150, 50}, {50, 150}},
    };
    for (const auto& c : cases) {
        engine::Image& image = Box(Canvas(), {100, 100}, {200, 200}, kRed);
        image.type = engine::ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        // Half for the straight fills, a quarter for the radial one, so each filled point lies
        // well inside the fill and each empty point well outside it.
        image.SetFillAmount(c.method == engine::FillMethod::Radial360 ? 0.25f : 0.5f);
        Frames(1);
        auto frame = Capture();
        int m = static_cast<int>(c.method);
        // The box starts at (100, 100), so the offset {40, 100} is read at pixel (140, 200).
        EXPECT_TRUE(PixelIs(frame, 100 + static_cast<int>(c.filledPoint.x),
                            100 + static_cast<int>(c.filledPoint.y), kRed))
            << "method " << m << " origin " << c.origin;
        EXPECT_TRUE(PixelIs(frame, 100 + static_cast<int>(c.emptyPoint.x),
                            100 + static_cast<int>(c.emptyPoint.y), Color::Black()))
            << "method " << m << " origin " << c.origin;
        // All cases use the same spot. A box left behind would show its red through the empty part
        // of the next one.
        eng().Destroy(&image.gameObject());
    }
}

TEST_F(SceneRendererTest, CanvasGroupAlphaAndMaterialsShadeImages) {
    engine::GameObject& faded = Canvas().CreateChild("Faded");
    faded.AddComponent<engine::RectTransform>().Stretch();
    // The alpha sits on the parent, not on the image: white at 0.5 over the black background must
    // come out as mid grey.
    faded.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    Box(faded, {0, 0}, {100, 100}, Color::White());
    engine::Image& disabled = Box(Canvas(), {200, 0}, {100, 100}, kRed);
    disabled.material = engine::Material::Disabled();
    engine::Image& pressed = Box(Canvas(), {400, 0}, {100, 100}, Color::White());
    pressed.material = engine::Material::Pressed();
    Frames(1);
    auto frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 50, 50, {0.5f, 0.5f, 0.5f, 1}));
    // Red in grey is its luminance, about 0.3.
    EXPECT_TRUE(PixelIs(frame, 250, 50, {0.3f, 0.3f, 0.3f, 1}));
    // The image is white, so the pixel shows the pressed shade itself: 1 darkened to 0.78 in each
    // channel.
    EXPECT_TRUE(PixelIs(frame, 450, 50, {0.78f, 0.78f, 0.78f, 1}));
}

TEST_F(SceneRendererTest, MasksClipTheirContent) {
    engine::GameObject& viewport = Canvas().CreateChild("Viewport");
    // The viewport covers x 100 to 300 and y 100 to 200, while its content runs from y 50 to 250.
    auto& rt = viewport.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.sizeDelta = {200, 100};
    rt.anchoredPosition = {100, 100};
    viewport.AddComponent<engine::RectMask>();
    // Content twice the viewport's height, scrolled up by 50.
    Box(viewport, {0, -50}, {200, 200}, kBlue);
    Frames(1);
    auto frame = Capture();
    // The samples lie five pixels either side of the mask's top and bottom edges. The blue content
    // reaches all four, so black at 95 and 205 can come only from clipping.
    EXPECT_TRUE(PixelIs(frame, 200, 105, kBlue));
    EXPECT_TRUE(PixelIs(frame, 200, 195, kBlue));
    EXPECT_TRUE(PixelIs(frame, 200, 95, Color::Black()));
    EXPECT_TRUE(PixelIs(frame, 200, 205, Color::Black()));
}

TEST_F(SceneRendererTest, TextDrawsInsideItsRectangleAndAutoSizeShrinksLongText) {
    engine::GameObject& label = Canvas().CreateChild("Label");
    auto& rt = label.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.sizeDelta = {400, 60};
    rt.anchoredPosition = {100, 100};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Welcome";
    text.fontSize = 40;
    text.alignment = engine::TextAnchor::MiddleLeft;
    Frames(1);
    auto frame = Capture();
    // The label covers x 100 to 500 and y 100 to 160. Glyphs must mark over 5% of its left half,
    // and its right end and the strip above must stay empty.
    EXPECT_GT(ShareNot(frame, 100, 100, 200, 60, Color::Black()), 0.05f);
    // Comparing with exactly zero works because the share is a pixel count divided by a total: one
    // stray pixel makes it positive.
    EXPECT_EQ(ShareNot(frame, 320, 100, 180, 60, Color::Black()), 0.0f);  // left aligned
    EXPECT_EQ(ShareNot(frame, 0, 0, 1280, 95, Color::Black()), 0.0f);

    // Auto size picks a size between 10 and 60. The short text fits at the maximum, while the long
    // one has to shrink but not below the minimum.
    engine::sdl::TextStyle style;
    style.autoSize = true;
    style.minSize = 10;
    style.maxSize = 60;
    engine::sdl::RectF box{0, 0, 400, 100};
    auto& tr = renderer_->scene().text();
    float shortSize = tr.FitSize("Hi", box, style);
    float longSize = tr.FitSize("A much longer welcome for every guest of the hotel", box, style);
    EXPECT_EQ(shortSize, 60);
    EXPECT_LT(longSize, shortSize);
    EXPECT_GE(longSize, 10);
    // Measures the long text again at the chosen size and the box's width, to show that its height
    // really fits. Half a pixel is left for rounding.
    Vec2 fitted = tr.Measure("A much longer welcome for every guest of the hotel", "DejaVuSans",
                             longSize, box.w);
    EXPECT_LE(fitted.y, box.h + 0.5f);
}

TEST_F(SceneRendererTest, FontsAreLookedUpByPlainNameWithTheDefaultAsFallback) {
    auto& tr = renderer_->scene().text();
    EXPECT_FALSE(tr.FindFont("DejaVuSans").empty());
    // A name that carries a path, with either kind of slash, or that is empty finds no font.
    for (const char* unsafe :
         {"../DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans", "sub\\DejaVuSans", ""}) {
        EXPECT_TRUE(tr.FindFont(unsafe).empty()) << unsafe;
    }
    // A font that is not shipped still draws, in the default font, at the default's width.
    EXPECT_EQ(tr.Measure("Lobby", "NoSuchFont", 30, 0), tr.Measure("Lobby", "DejaVuSans", 30, 0));
    engine::GameObject& label = Canvas().CreateChild("Label");
    label.AddComponent<engine::RectTransform>().Stretch();
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Lobby";
    text.font = "NoSuchFont";
    Frames(1);
    auto frame = Capture();
    // The area is 200x80 pixels around the screen's centre at (640, 360), where the stretched
    // label puts its text. More than 3% means over 480 marked pixels.
    EXPECT_GT(ShareNot(frame, 540, 320, 200, 80, Color::Black()), 0.03f);
}

TEST_F(SceneRendererTest, AnUndescribedSpriteDrawsAsAFlatRectangleOfItsColour) {
    engine::Image& image = Box(Canvas(), {0, 0}, {100, 100}, kGreen);
    // The name must stay absent from the shipped art, or the test would draw a real picture
    // instead.
    image.sprite = "no_such_sprite";
    Frames(1);
    auto frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 50, 50, kGreen));
}

// A sprite shown at the same size in two frames is baked into a texture; the baked copy must look
// like the shapes drawn directly, translucent shadows included.
TEST_F(SceneRendererTest, BakedSpritesLookLikeTheirDirectDrawing) {
    engine::Image& reception = Box(Canvas(), {100, 100}, {200, 130}, Color::White());
    reception.sprite = "station_reception";
    engine::Image& coin = Box(Canvas(), {400, 100}, {96, 96}, Color::White());
    coin.sprite = "icon_coin";
    // A black background could not get any darker, so a translucent shadow would be invisible on
    // it.
    renderer_->scene().background = {0.5f, 0.6f, 0.7f, 1};
    Frames(1);
    // The first capture draws the shapes directly and the second uses the baked textures. No frame
    // is stepped between them, so the scene itself is the same in both pictures.
    auto direct = Capture();
    EXPECT_EQ(renderer_->scene().bakedSprites().size(), 0u);
    auto baked = Capture();
    EXPECT_EQ(renderer_->scene().bakedSprites().size(), 2u);
    int differing = 0;
    // The area takes in both sprites with a margin of about ten pixels: 420 by 150 is 63000
    // pixels, so the limit below is 630.
    for (int y = 90; y < 240; ++y) {
        for (int x = 90; x < 510; ++x) {
            differing += Near(direct.At(x, y), baked.At(x, y), 0.08f) ? 0 : 1;
        }
    }
    EXPECT_LT(differing, 150 * 420 / 100) << "more than 1 % of the pixels differ";
    // The shadow under the desk darkens the background a little, in both.
    Color bg = baked.At(20, 20);
    // This point is at the middle of the desk's width and eight pixels above the bottom of its
    // box, which ends at y 230.
    Color shadow = baked.At(200, 222);
    EXPECT_LT(shadow.r, bg.r - 0.03f);
    EXPECT_TRUE(Near(direct.At(200, 222), shadow, 0.04f));
}

TEST_F(SceneRendererTest, TheSignatureChangesOnlyWithWhatIsDrawn) {
    engine::Image& image = Box(Canvas(), {0, 0}, {100, 100}, kGreen);
    Frames(1);
    auto& sr = renderer_->scene();
    auto first = sr.Signature();
    Frames(3);
    // Three more frames with nothing altered must leave the signature equal. The change below is
    // seen without stepping a frame.
    EXPECT_EQ(sr.Signature(), first);
    image.SetFillAmount(0.5f);
    EXPECT_NE(sr.Signature(), first);
}

}  // namespace
}  // namespace velmora::testing
