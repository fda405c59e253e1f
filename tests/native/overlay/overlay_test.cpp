/*
 * Checks where the pill's window is placed, when it takes the mouse, and how Overlay combines the
 * two on a fake window and screen. Placement and hit testing are plain functions, tested with
 * worked coordinates. Overlay looks at the cursor in the background and switches the window
 * between clickable and click-through, so its tests poll for that state. The page's reports of the
 * pill's area feed the hit test, and a glint is checked before it reaches the window.
 */
#include "overlay/overlay.h"

#include <gmock/gmock.h>

#include "overlay/glint.h"
#include "overlay/hit_test.h"
#include "overlay/placement.h"
#include "tests/support/desktop/fake_call.h"
#include "tests/support/desktop/fake_screen.h"
#include "tests/support/desktop/fake_window.h"

namespace mirel {
namespace {

using enum PillPosition;

// In logical pixels from the window's corner. The ends are round, with a radius of 10.
constexpr LogicalRect kPill{100, 20, 80, 20};
constexpr Monitor kLeftMonitor{{-3000, 0, 3000, 2000}, {-3000, 50, 3000, 1950}, 1.5};

class PlacementTest : public testing::Test {
 protected:
  std::optional<Point> origin(PillPosition position) {
    return overlay_origin(position, window, screen);
  }

  FakeScreen screen;
  FakeWindow window{{.size = {280, 68}, .visible = false}};
};

TEST_F(PlacementTest, KeepsAMarginInsideTheWorkArea) {
  // Centred: (1920 - 280) / 2 = 820. At the bottom right a margin of 14 applies: 1920 - 280 - 14 =
  // 1626, and 1040 - 68 - 14 = 958, where 1040 is the lower edge of the work area.
  EXPECT_EQ(origin(BottomCenter), (Point{820, 958}));
  EXPECT_EQ(origin(TopCenter), (Point{820, 4}));
  EXPECT_EQ(origin(BottomRight), (Point{1626, 958}));

  // The work area is smaller than the window. Centring would give x = 5 + (195 - 280) / 2, left of
  // the area, so the origin is clamped to its top left corner.
  screen.set_monitors({{{0, 0, 200, 60}, {5, 7, 195, 53}}});
  EXPECT_EQ(origin(BottomCenter), (Point{5, 7}));
  EXPECT_EQ(origin(BottomRight), (Point{5, 7}));
}

TEST_F(PlacementTest, FollowsTheCursorToAMonitorOfAnotherScale) {
  screen.set_monitors({kFullHdMonitor, kLeftMonitor});
  screen.move_cursor(Point{-1, 0});
  // Without readable bounds the size still comes out as 280 by 68, scaled by 1.5 to 420 by 102.
  // The margins scale too: 50 + 6 = 56 at the top, and 0 - 420 - 21 = -441 at the right.
  window.lose_bounds();
  EXPECT_EQ(origin(TopCenter), (Point{-1710, 56}));
  EXPECT_EQ(origin(BottomRight), (Point{-441, 1877}));
}

TEST_F(PlacementTest, FallsBackOnTheWindowsMonitorAndThenThePrimaryOne) {
  // One pixel past the right edge of the only monitor, as x runs from 0 to 1919, so the cursor is
  // on none.
  screen.move_cursor(Point{1920, 0});
  window.set_monitor(kLeftMonitor);
  EXPECT_EQ(origin(TopCenter), (Point{-1710, 56}));
  screen.move_cursor(std::nullopt);
  window.set_monitor(std::nullopt);
  EXPECT_EQ(origin(TopCenter), (Point{820, 4}));
  screen.set_monitors({});
  EXPECT_EQ(origin(TopCenter), std::nullopt);
}

TEST(HitTest, TakesTheMouseOverThePillOnly) {
  // Entering needs the exact shape; staying allows a little slack, so the state does not flicker
  // at the edge. One logical pixel off still stays, two do not. The corner at (101, 21) is about
  // 12.7 from the end's centre at (110, 30), beyond the radius of 10 and the slack. At scale 2, x
  // = 363 is 181.5, or 1.5 off the tip.
  const struct {
    const char* where;
    Point offset;
    bool entered;
    bool stays;
    std::optional<LogicalRect> pill = kPill;
    double scale = 1;
  } cases[] = {
      {"on the straight edge", {140, 20}, true, true},
      {"just off it", {140, 19}, false, true},
      {"clear of it", {140, 18}, false, false},
      {"on the left tip", {100, 30}, true, true},
      {"just off the right tip", {181, 30}, false, true},
      {"in the left corner", {101, 21}, false, false},
      {"in the right corner", {179, 39}, false, false},
      {"on the scaled tip", {360, 60}, true, true, kPill, 2},
      {"within the scaled slack", {363, 60}, false, true, kPill, 2},
      {"on the assumed pill", {112, 34}, true, true, std::nullopt},
      {"below the assumed pill", {140, 43}, false, false, std::nullopt},
  };
  for (const auto& [where, offset, entered, stays, pill, scale] : cases) {
    const HitTestSample sample{.cursor = {-500 + offset.x, 900 + offset.y},
                               .window = {-500, 900, 280, 68},
                               .scale_factor = scale};
    EXPECT_EQ(should_be_interactive(sample, pill, false), entered) << where;
    EXPECT_EQ(should_be_interactive(sample, pill, true), stays) << where;
  }
}

// A button already down on the way in means a drag from elsewhere, which must not be caught. Once
// interactive, the window stays so, or the release of a click would go to what lies behind.
TEST(HitTest, LetsADragPassButKeepsAClickThatBeganOnThePill) {
  const HitTestSample pressed{.cursor = {140, 30}, .left_button_down = true};
  EXPECT_FALSE(should_be_interactive(pressed, kPill, false));
  EXPECT_TRUE(should_be_interactive(pressed, kPill, true));
}

TEST(HitTest, LooksLessOftenTheLongerTheCursorNeedsToReachThePill) {
  using std::chrono::milliseconds;
  // The pause is one millisecond per 10 logical pixels to the pill's edge, kept between 20 and
  // 250. From y = 1040 to the edge at 40 is 1000, so 100 ms; 190 would give 19 and is raised to
  // 20; 4100 would give 410 and is cut to 250. At scale 2, y = 1080 is 540, 500 away, so 50 ms.
  const struct {
    const char* where;
    Point cursor;
    milliseconds pause;
    double scale = 1;
  } cases[] = {
      {"on the pill", {140, 30}, milliseconds{20}},
      {"a hand's breadth away", {140, 230}, milliseconds{20}},
      {"across the screen", {140, 1040}, milliseconds{100}},
      {"beside it, as far", {1180, 30}, milliseconds{100}},
      {"on another monitor", {-4000, 30}, milliseconds{250}},
      {"as far on a screen of twice the density", {280, 1080}, milliseconds{50}, 2},
  };
  for (const auto& [where, cursor, pause, scale] : cases) {
    const HitTestSample sample{.cursor = cursor, .window = {0, 0, 280, 68}, .scale_factor = scale};
    EXPECT_EQ(next_look_after(sample, kPill), pause) << where;
  }
}

class OverlayTest : public PlacementTest {
 protected:
  // Relative to the window at the top of the screen.
  void point_at(int x, int y) { screen.move_cursor(Point{820 + x, 4 + y}); }

  bool becomes_click_through(bool expected) {
    return eventually([&] { return window.state().click_through == expected; });
  }

  // Declared after the inherited screen and window and so destroyed before them, while its
  // background looks can still use both.
  Overlay overlay{window, screen};
};

TEST_F(OverlayTest, ShowsAndMovesWithoutTakingTheFocus) {
  overlay.position_overlay(BottomRight);
  EXPECT_EQ(window.state().position, (Point{1626, 958}));
  EXPECT_FALSE(window.state().visible);

  overlay.show_overlay(TopCenter);
  EXPECT_EQ(window.state().position, (Point{820, 4}));
  EXPECT_TRUE(window.state().visible);
  EXPECT_TRUE(window.state().click_through);
  EXPECT_FALSE(window.state().focused);
}

TEST_F(OverlayTest, GoesByThePagesLatestUsableReport) {
  overlay.show_overlay(TopCenter);
  point_at(105, 30);
  overlay.store_overlay_hit_rect(kPill);
  EXPECT_TRUE(becomes_click_through(false));

  // The strip spans y 29.5 to 30.5 and would still hold the cursor at 30, as would the last
  // report. Click-through shows that neither decides now, while the drawn area stays with the last
  // usable report.
  overlay.store_overlay_hit_rect({100, 29.5, 80, 1});
  EXPECT_TRUE(becomes_click_through(true));
  EXPECT_EQ(window.state().drawn_area, kPill);
}

TEST_F(OverlayTest, StaysClickableWhenItIsShownAgainUnderTheCursor) {
  point_at(140, 34);
  overlay.show_overlay(TopCenter);
  ASSERT_TRUE(becomes_click_through(false));
  overlay.show_overlay(TopCenter);
  // Read at once, without polling: showing again must not switch to click-through even briefly, or
  // a click in that moment would miss the pill.
  EXPECT_FALSE(window.state().click_through);

  overlay.hide_overlay();
  EXPECT_FALSE(window.state().visible);
  EXPECT_TRUE(window.state().click_through);
  overlay.show_overlay(TopCenter);
  EXPECT_TRUE(becomes_click_through(false));
}

TEST_F(OverlayTest, LooksNoMoreWhileTheCursorRestsUntilItMovesOrThePillGrowsUnderIt) {
  point_at(140, 60);
  overlay.show_overlay(TopCenter);
  overlay.store_overlay_hit_rect(kPill);
  ASSERT_TRUE(eventually([&] { return screen.is_awaiting_pointer(); }));
  // The cursor rests at y = 60, below the pill's edge at 40. The new area reaches 65, so the
  // report itself has to wake the waiting overlay, as no movement will.
  overlay.store_overlay_hit_rect({100, 20, 80, 45});
  EXPECT_TRUE(becomes_click_through(false));

  overlay.store_overlay_hit_rect(kPill);
  ASSERT_TRUE(becomes_click_through(true));
  ASSERT_TRUE(eventually([&] { return screen.is_awaiting_pointer(); }));
  // Taken while the overlay waits for the pointer, so a higher count later comes from the move
  // waking it.
  const auto looks = screen.looks();
  point_at(140, 30);
  EXPECT_TRUE(becomes_click_through(false));
  EXPECT_GT(screen.looks(), looks);
}

TEST_F(OverlayTest, DrawsOnlyAGlintThatAWindowCanDraw) {
  const Glint glint{{130, 33, 20, 2}, {{1, 1, 1, 0.56}}, {{0.55, 1, 0.75}, {0.95, 1.08, 0.375}}};
  ASSERT_EQ(overlay.show_overlay_glint(glint), true);
  EXPECT_EQ(window.state().glint, glint);

  // Each case spoils one thing in a copy of the accepted glint, so a refusal can be put down to
  // that. NaN compares false with any bound, so a check that merely looks for values out of range
  // would let it in.
  const struct {
    const char* what;
    void (*spoil)(Glint&);
  } cases[] = {
      {"no colour", [](Glint& g) { g.colours.clear(); }},
      {"a channel above 1", [](Glint& g) { g.colours[0].green = 2; }},
      {"no look", [](Glint& g) { g.looks.clear(); }},
      {"a look that never ends", [](Glint& g) { g.looks[0].seconds = 1e9; }},
      {"a look of no time", [](Glint& g) { g.looks[1].seconds = 0; }},
      {"an opacity that is not a number", [](Glint& g) { g.looks[0].opacity = NAN; }},
      {"a box as large as a screen", [](Glint& g) { g.box.width = 4000; }},
      {"a start before the loop", [](Glint& g) { g.start_seconds = -1; }},
  };
  for (const auto& [what, spoil] : cases) {
    Glint spoilt = glint;
    spoil(spoilt);
    EXPECT_FALSE(overlay.show_overlay_glint(spoilt).has_value()) << what;
  }
  // The refused glints have left the drawn one in place; passing none is what removes it.
  EXPECT_EQ(window.state().glint, glint);
  ASSERT_EQ(overlay.show_overlay_glint(std::nullopt), true);
  EXPECT_EQ(window.state().glint, std::nullopt);
}

}  // namespace
}  // namespace mirel
