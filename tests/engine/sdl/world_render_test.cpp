#include <gtest/gtest.h>

#include "engine/sdl/sdl_test_support.hpp"
#include "engine/sdl/sprite_book.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/world_text.hpp"

namespace velmora::testing {
namespace {

using engine::Color;

class WorldRenderTest : public RenderTest {
protected:
    engine::SpriteRenderer& Sprite(const std::string& id, engine::Vec3 at, float side) {
        engine::GameObject& o = scene().CreateRoot(id);
        o.transform().SetLocalPosition(at);
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = id;
        sprite.size = {side, side};
        return sprite;
    }
    engine::WorldText& Label(engine::Vec3 at, const std::string& text) {
        engine::GameObject& o = scene().CreateRoot("Label");
        o.transform().SetLocalPosition(at);
        auto& label = o.AddComponent<engine::WorldText>();
        label.text = text;
        label.fontSize = 60;
        return label;
    }
};

TEST_F(WorldRenderTest, AFilledSpriteShowsOnlyTheShareSweptClockwiseFromTwelve) {
    // The ready clock's face: a green disc, 200 px across, centred at (640, 360).
    engine::SpriteRenderer& face = Sprite("clock_face_1", {640, 360, 0}, 200);
    const Color green = renderer_->scene().art().Find("clock_face_1")->main;
    struct Point {
        int x, y;
    };
    const Point upperRight{680, 320}, lowerRight{680, 400}, lowerLeft{600, 400},
        upperLeft{600, 320};
    struct Case {
        float fill;
        bool upperRight, lowerRight, lowerLeft, upperLeft;
    };
    const Case cases[] = {
        {1, true, true, true, true},      {0.25f, true, false, false, false},
        {0.5f, true, true, false, false}, {0.75f, true, true, true, false},
        {0, false, false, false, false},
    };
    for (const Case& c : cases) {
        face.fillAmount = c.fill;
        Frames(1);
        const auto frame = Capture();
        auto drawn = [&](Point p) { return Near(frame.At(p.x, p.y), green, 0.08f); };
        EXPECT_EQ(drawn(upperRight), c.upperRight) << c.fill;
        EXPECT_EQ(drawn(lowerRight), c.lowerRight) << c.fill;
        EXPECT_EQ(drawn(lowerLeft), c.lowerLeft) << c.fill;
        EXPECT_EQ(drawn(upperLeft), c.upperLeft) << c.fill;
        EXPECT_TRUE(PixelIs(frame, 640, 150, Color::Black())) << c.fill;  // outside the picture
    }
    // With a back, the unswept rest shows faintly.
    face.fillAmount = 0.25f;
    face.fillBackAlpha = 0.3f;
    Frames(1);
    const auto frame = Capture();
    EXPECT_TRUE(PixelIs(frame, upperRight.x, upperRight.y, green, 0.08f));
    const Color faint{green.r * 0.3f, green.g * 0.3f, green.b * 0.3f, 1};
    EXPECT_TRUE(PixelIs(frame, upperLeft.x, upperLeft.y, faint, 0.05f));
}

// A picture with no transparent pixel is copied rather than blended while it is drawn at full
// alpha; drawn fainter (the back of a fill) it still blends, and full again it covers.
TEST_F(WorldRenderTest, AnOpaquePictureCoversAtFullAlphaAndBlendsWhenFainter) {
    engine::SpriteRenderer& floor = Sprite("bg_hotel_floor", {640, 360, 0}, 200);
    const Color cream = *engine::sdl::ParseHexColor("#F6E3C4");
    Frames(3);  // drawn often enough to be kept as a texture
    EXPECT_TRUE(PixelIs(Capture(), 640, 420, cream, 0.03f));
    floor.fillAmount = 0.25f;  // the upper right quarter swept, the rest its faint back
    floor.fillBackAlpha = 0.3f;
    Frames(2);
    const auto faded = Capture();
    EXPECT_TRUE(PixelIs(faded, 680, 330, cream, 0.03f));  // swept
    const Color faint{cream.r * 0.3f, cream.g * 0.3f, cream.b * 0.3f, 1};
    EXPECT_TRUE(PixelIs(faded, 600, 420, faint, 0.05f));
    floor.fillAmount = 1;
    floor.fillBackAlpha = 0;
    Frames(2);
    EXPECT_TRUE(PixelIs(Capture(), 600, 420, cream, 0.03f));
}

TEST_F(WorldRenderTest, WorldTextDrawsCentredOnItsPointOverTheSpritesNearerThanIt) {
    // A flat blue square nearer the camera than the label still lies under it.
    const Color blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    engine::SpriteRenderer& square = Sprite("", {640, 360, -5}, 300);
    square.color = blue;
    engine::WorldText& label = Label({640, 360, 0}, "88");
    label.color = white;
    Frames(1);
    auto frame = Capture();
    EXPECT_GT(1 - ShareNot(frame, 600, 330, 80, 60, white), 0.05f);  // glyphs around the point
    EXPECT_EQ(ShareNot(frame, 500, 230, 280, 60, blue), 0.0f);       // square above the label
    EXPECT_EQ(ShareNot(frame, 500, 420, 280, 60, blue), 0.0f);       // and below it
    EXPECT_EQ(ShareNot(frame, 500, 300, 70, 120, blue), 0.0f);       // and to its sides
    EXPECT_EQ(ShareNot(frame, 710, 300, 70, 120, blue), 0.0f);
    EXPECT_EQ(renderer_->scene().stats().worldTexts, 1);

    // The outline is drawn in its own colour around the glyphs.
    EXPECT_EQ(ShareNot(frame, 560, 320, 160, 80, Color{1, 0, 0, 1}), 1.0f);
    label.outline = true;
    label.outlineColor = {1, 0, 0, 1};
    Frames(1);
    frame = Capture();
    EXPECT_LT(ShareNot(frame, 560, 320, 160, 80, Color{1, 0, 0, 1}), 0.99f);
}

TEST_F(WorldRenderTest, TheSignatureFollowsWorldTextsAndFills) {
    engine::SpriteRenderer& face = Sprite("clock_face_0", {300, 300, 0}, 64);
    engine::WorldText& label = Label({640, 360, 0}, "+5");
    Frames(1);
    auto& sr = renderer_->scene();
    const auto first = sr.Signature();
    Frames(2);
    EXPECT_EQ(sr.Signature(), first);
    label.text = "+6";
    const auto retexted = sr.Signature();
    EXPECT_NE(retexted, first);
    label.transform().SetLocalPosition({650, 360, 0});
    const auto moved = sr.Signature();
    EXPECT_NE(moved, retexted);
    face.fillAmount = 0.5f;
    EXPECT_NE(sr.Signature(), moved);
}

}  // namespace
}  // namespace velmora::testing
