// Cameras: world/screen projections and their round trips, rays from screen points, the camera list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Checks Camera projections against points worked out from the camera's own position, axes, lens
// and viewport. Fixture turns a row of kSetups into a GameObject with a Camera on a 1080 x 1920
// screen, and the projection tests walk the rows, destroying each camera before making the next.
// Screen points carry pixels in x and y and the distance along the camera's forward axis in z,
// which is what lets a point be taken back to the world. Comparisons go axis by axis with an
// absolute tolerance.
void expect_near(Vec3 got, Vec3 want, float eps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

struct CameraSetup {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    // Position and size as fractions of the screen, with y growing upwards. {0.25, 0.1, 0.5, 0.6}
    // on 1080 x 1920 covers x 270 to 810 and y 192 to 1344.
    engine::ui::Rect rect{0, 0, 1, 1};
    // Full vertical angle in degrees, for perspective cameras.
    float fov = 60;
    // Half the height of an orthographic view, in world units.
    float size = 5;
};

// Tests below pick rows 0 and 3 by index, so those have to stay the plain perspective and the
// plain orthographic camera. The 60 in orthographic rows only fills the place before the size.
const CameraSetup kSetups[] = {
    {"perspective", false, {0, 0, 0}, {0, 0, 0}},
    {"perspective rotated", false, {3, 12, -8}, {40, 25, 5}},
    {"perspective viewport", false, {1, 2, 3}, {10, -30, 0}, {0.25f, 0.1f, 0.5f, 0.6f}, 35},
    {"orthographic", true, {0, 0, -10}, {0, 0, 0}},
    {"orthographic rotated", true, {-4, 7, 2}, {30, 120, -15}, {0, 0, 1, 1}, 60, 9.6f},
    {"orthographic viewport", true, {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 0.5f}, 60, 3},
};

struct Fixture {
    World world;
    // The expected pixels and aspects depend on this size.
    Fixture() { world.service<engine::ui::Screen>().set_size(1080, 1920); }
    // The world owns the result. Tests that loop over setups destroy the object themselves at the
    // end of each pass.
    Camera* make(const CameraSetup& s, const char* name = "cam") {
        GameObject* o = world.create(name);
        o->set_position(s.position);
        o->set_rotation(Quat::euler(s.euler.x, s.euler.y, s.euler.z));
        Camera* c = o->add_component<Camera>();
        c->orthographic = s.orthographic;
        c->rect = s.rect;
        c->field_of_view = s.fov;
        c->orthographic_size = s.size;
        return c;
    }
};

TEST(Camera, ScreenCentreAndCornersOfTheView) {
    Fixture f;
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* c = f.make(s);
        GameObject* o = c->game_object();
        const engine::ui::Rect px = c->pixel_rect();
        // A point ahead on the forward axis lands in the middle of the viewport, z = its distance.
        expect_near(c->world_to_screen_point(o->position() + o->forward() * 7), {px.center().x, px.center().y, 7},
                    1e-2f);
        // The top edge of the view at distance 7.
        const float half_h = s.orthographic ? s.size : 7 * std::tan(s.fov * 3.14159265f / 360);
        // At fov 60 half_h is 7 * tan(30 degrees), about 4.04. An orthographic view has the same
        // half height at every distance.
        const Vec3 top = o->position() + o->forward() * 7 + o->up() * half_h;
        expect_near(c->world_to_screen_point(top), {px.center().x, px.y + px.height, 7}, 1e-2f);
        // Half the width is half the height times the aspect of the viewport, not of the whole
        // screen.
        const Vec3 right = o->position() + o->forward() * 7 + o->right() * half_h * c->aspect();
        expect_near(c->world_to_screen_point(right), {px.x + px.width, px.center().y, 7}, 1e-2f);
        f.world.destroy(o);
    }
}

// Points are given in camera space and moved into the world by the camera's rotation and position.
// Projection does not clamp to the viewport: {1.5, -2, 9} in "perspective viewport" lands near x =
// 844, past the right edge at 810, and must still come back to the same place.
TEST(Camera, WorldScreenWorldRoundTrip) {
    Fixture f;
    const Vec3 points[] = {{0, 0, 5}, {1.5f, -2, 9}, {-3, 4, 20}, {0.1f, 0.2f, 0.5f}};
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* c = f.make(s);
        GameObject* o = c->game_object();
        for (Vec3 local : points) {
            const Vec3 world = o->position() + o->rotation() * local;
            const Vec3 screen = c->world_to_screen_point(world);
            // z is the depth along forward and not the straight distance to the camera, so it
            // equals the local z.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            expect_near(c->screen_to_world_point(screen), world, 2e-3f);
        }
        f.world.destroy(o);
    }
}

// A world point of the battle camera carried to the UI camera through the screen, the distance kept.
TEST(Camera, PointThroughTheScreenBetweenTwoCameras) {
    Fixture f;
    const Vec3 points[] = {{0, 0, 6}, {2, 1, 11}, {-1, -3, 4}};
    // Pairs every setup with every other and with itself, so perspective and orthographic cameras
    // meet in both directions.
    for (const CameraSetup& battle_setup : kSetups)
        for (const CameraSetup& ui_setup : kSetups) {
            SCOPED_TRACE(std::string(battle_setup.name) + " -> " + ui_setup.name);
            Camera* battle = f.make(battle_setup, "battle");
            Camera* ui = f.make(ui_setup, "ui");
            for (Vec3 local : points) {
                const Vec3 world = battle->game_object()->position() + battle->game_object()->rotation() * local;
                // The z of this point is the depth in front of the battle camera; the UI camera
                // reads it as the depth in front of itself.
                const Vec3 screen = battle->world_to_screen_point(world);
                const Vec3 p = ui->screen_to_world_point(screen);
                // The UI point shows at the same pixel, at the same distance from the UI camera.
                expect_near(ui->world_to_screen_point(p), screen, 2e-2f);
            }
            f.world.destroy(battle->game_object());
            f.world.destroy(ui->game_object());
        }
}

TEST(Camera, RayFromScreenCentreGoesAlongForward) {
    Fixture f;
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* c = f.make(s);
        GameObject* o = c->game_object();
        // Centre of the viewport, which may differ from the centre of the screen: for "perspective
        // viewport" it is (540, 768).
        const Vec2 centre = c->pixel_rect().center();
        const engine::Ray ray = c->screen_point_to_ray(centre);
        expect_near(ray.direction, o->forward(), 1e-4f);
        // Rays begin on the near clip plane, not at the camera's position.
        expect_near(ray.origin, o->position() + o->forward() * c->near_clip_plane, 1e-3f);
        f.world.destroy(o);
    }
}

TEST(Camera, RaysThroughScreenPoints) {
    Fixture f;
    // The screen corners lie outside the smaller viewports; rays are expected to work for those
    // pixels too.
    const Vec2 pixels[] = {{0, 0}, {1080, 1920}, {100, 1500}, {900, 20}};
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* c = f.make(s);
        GameObject* o = c->game_object();
        for (Vec2 px : pixels) {
            const engine::Ray ray = c->screen_point_to_ray(px);
            // A direction of unit length makes ray.point(d) lie d world units from the origin.
            EXPECT_NEAR(ray.direction.length(), 1, 1e-4f);
            // Every point of the ray shows at that pixel.
            for (float d : {0.0f, 3.0f, 40.0f}) {
                const Vec3 sp = c->world_to_screen_point(ray.point(d));
                EXPECT_NEAR(sp.x, px.x, 0.05f);
                EXPECT_NEAR(sp.y, px.y, 0.05f);
            }
            // Orthographic rays are parallel: all along forward.
            if (s.orthographic) expect_near(ray.direction, o->forward(), 1e-5f);
        }
        f.world.destroy(o);
    }
}

TEST(Camera, AspectFollowsScreenAndViewport) {
    Fixture f;
    Camera* c = f.make(kSetups[0]);
    EXPECT_FLOAT_EQ(c->aspect(), 1080.0f / 1920.0f);
    c->rect = {0, 0, 0.5f, 0.25f};
    // Half of 1080 by a quarter of 1920 pixels.
    EXPECT_FLOAT_EQ(c->aspect(), 540.0f / 480.0f);
    // The camera is left alone here, so the new aspect shows that it follows the current screen
    // size.
    f.world.service<engine::ui::Screen>().set_size(1920, 1080);
    EXPECT_FLOAT_EQ(c->aspect(), 960.0f / 270.0f);
    // An empty viewport projects to its corner, never NaN.
    c->rect = {0.5f, 0.5f, 0, 0};
    // With no width or height there is no ratio to take, and the aspect falls back to 1.
    EXPECT_FLOAT_EQ(c->aspect(), 1);
    const Vec3 sp = c->world_to_screen_point({1, 2, 3});
    EXPECT_TRUE(std::isfinite(sp.x) && std::isfinite(sp.y));
    // The way back would divide by the size of the viewport, which is 0 here.
    const Vec3 wp = c->screen_to_world_point({5, 5, 2});
    EXPECT_TRUE(std::isfinite(wp.x) && std::isfinite(wp.y) && std::isfinite(wp.z));
}

// The point has depth 0, so a plain perspective divide would give infinity.
TEST(Camera, PointInTheCameraPlaneStaysFinite) {
    Fixture f;
    Camera* c = f.make(kSetups[0]);
    const Vec3 sp = c->world_to_screen_point({1, 0, 0});
    EXPECT_TRUE(std::isfinite(sp.x) && std::isfinite(sp.y));
    EXPECT_EQ(sp.z, 0);
}

TEST(Camera, AllListsEnabledCamerasOfActiveObjectsByDepth) {
    Fixture f;
    // Created before the nested camera and given the same depth, so it has to come first of the
    // two.
    Camera* ui = f.make(kSetups[3], "ui");
    ui->depth = 5;
    Camera* battle = f.make(kSetups[0], "battle");
    battle->depth = -1;
    Camera* hidden = f.make(kSetups[0], "hidden");
    hidden->game_object()->set_active(false);
    Camera* disabled = f.make(kSetups[0], "disabled");
    disabled->set_enabled(false);
    GameObject* holder = f.world.create("holder");
    GameObject* child = f.world.create("child", holder);
    // Sits on a child object so that hiding the parent can be seen to take it off the list.
    Camera* nested = child->add_component<Camera>();
    nested->depth = 5;
    Camera* gone = f.make(kSetups[0], "gone");
    // No step follows, so a destroyed camera has to leave the list at once.
    f.world.destroy(gone->game_object());

    const std::vector<Camera*> want{battle, ui, nested};  // equal depths keep tree order
    EXPECT_EQ(Camera::all(f.world), want);
    holder->set_active(false);
    EXPECT_EQ(Camera::all(f.world), (std::vector<Camera*>{battle, ui}));
}

}  // namespace
}  // namespace engine_test
