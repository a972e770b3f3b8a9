// The real window, driven in-process by the probe build of the application.

#include <gtest/gtest.h>

#include <thread>

#include "config/app_context.hpp"
#include "probe_client.hpp"
#include "x11.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// Stops a test before its body when no display is set. Tests share no window: each one starts its
// own ProbeClient.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh"; }
};

// Checks the same window from two sides, first as GTK reports it through the probe and then as X
// tools see it, so a value that never reaches the X server is noticed.
TEST_F(WindowTest, OpensAsDescribedWithItsIconAndMinimumSize) {
  ProbeClient app;
  const Json window = app.command("window");
  EXPECT_EQ(window["label"].str(), "main");
  EXPECT_EQ(window["title"].str(), "Gavelry | Vantory");
  EXPECT_EQ(window["default_width"].integer(), 1280);
  EXPECT_EQ(window["default_height"].integer(), 800);
  EXPECT_EQ(window["min_width"].integer(), 900);
  EXPECT_EQ(window["min_height"].integer(), 600);
  EXPECT_TRUE(window["resizable"].boolean());
  EXPECT_TRUE(window["decorated"].boolean());
  EXPECT_TRUE(window["deletable"].boolean());
  EXPECT_TRUE(window["visible"].boolean());
  EXPECT_TRUE(window["menubar"].boolean());
  EXPECT_TRUE(window["web_view_is_child"].boolean());
  EXPECT_FALSE(window["developer_extras"].boolean());
  EXPECT_FALSE(window["maximized"].boolean());
  EXPECT_FALSE(window["fullscreen"].boolean());
  EXPECT_EQ(window["windows"].integer(), 1);

  // What the X server and the window manager see.
  const unsigned long xid = app.xid();
  // The probe reports 0 when there is no X11 surface, and the X queries below would then have
  // nothing to look at.
  ASSERT_NE(xid, 0u);
  const auto geometry = window_geometry(xid);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->width, 1280);
  EXPECT_EQ(geometry->height, 800);
  // The centres are compared, not the corners: on a screen 1920 wide, a 1280 wide window at x =
  // 320 has its centre at 320 + 640 = 960, which is half the screen.
  const Geometry screen = screen_geometry();
  // Centred by the window manager; its frame shifts the client area a little.
  EXPECT_NEAR(geometry->x + geometry->width / 2, screen.width / 2, 40);
  EXPECT_NEAR(geometry->y + geometry->height / 2, screen.height / 2, 40);
  EXPECT_EQ(minimum_size_hint(xid), std::make_pair(900, 600));
  EXPECT_EQ(window_title(xid), "Gavelry | Vantory");

  // The window's icon is the context's decoded 32 x 32 image.
  const config::AppContext context = config::make_app_context().value();
  const std::vector<std::uint32_t> icon = window_icon(xid);
  // The property holds width, height and then one value per pixel, so a single 32 x 32 image takes
  // 2 + 1024 = 1026 values. An additional icon size would fail here.
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  // GTK hands the pixels to X premultiplied by their alpha.
  const auto& rgba = context.default_window_icon.rgba;
  int opaque = 0;
  for (std::size_t i = 0; i < 32 * 32; ++i) {
    // Each value packs alpha, red, green and blue from the highest byte down, while the context
    // stores four separate bytes in the order red, green, blue, alpha.
    const std::uint32_t actual = icon[2 + i];
    const unsigned alpha = rgba[4 * i + 3];
    // An assertion rather than an expectation, so a wrong icon stops at its first bad pixel
    // instead of reporting up to 1024 of them.
    ASSERT_EQ(actual >> 24, alpha) << "pixel " << i;
    for (int channel = 0; channel < 3; ++channel) {
      // For a channel of 200 with alpha 128 this is 200 * 128 / 255 = 100.39, rounded to 100. The
      // comparison allows a difference of 1 for other ways of rounding.
      const int expected = static_cast<int>(rgba[4 * i + channel] * alpha / 255.0 + 0.5);
      // The shift is 16 for red, 8 for green and 0 for blue.
      const int got = static_cast<int>((actual >> (16 - 8 * channel)) & 0xff);
      ASSERT_NEAR(got, expected, 1) << "pixel " << i << " channel " << channel;
    }
    // Counts fully opaque pixels, because an entirely transparent image would match itself in the
    // loop above and still show nothing.
    opaque += alpha == 255;
  }
  EXPECT_GT(opaque, 100) << "the icon is almost transparent";
}

TEST_F(WindowTest, CannotBeMadeSmallerThanItsMinimum) {
  ProbeClient app;
  request_size(app.xid(), 500, 300);
  // The resize is carried out by the window manager and the application after the request returns,
  // so the geometry is read only after a pause.
  std::this_thread::sleep_for(500ms);
  const auto small = window_geometry(app.xid());
  ASSERT_TRUE(small);
  EXPECT_GE(small->width, 900);
  EXPECT_GE(small->height, 600);
  request_size(app.xid(), 1000, 700);  // and it stays resizable above it
  std::this_thread::sleep_for(500ms);
  const auto larger = window_geometry(app.xid());
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->width, 1000);
  EXPECT_EQ(larger->height, 700);
}

TEST_F(WindowTest, ThePageTitleNeverBecomesTheWindowTitle) {
  ProbeClient app;
  EXPECT_EQ(app.js("return document.title;").str(), "Gavelry - Auction Lot Management");
  EXPECT_EQ(app.js("document.title = 'Renamed by the page'; return document.title;").str(), "Renamed by the page");
  // The test looks for something that must not happen, so it leaves time for a wrong title update
  // to show up before checking.
  std::this_thread::sleep_for(300ms);
  const Json window = app.command("window");
  EXPECT_EQ(window["page_title"].str(), "Renamed by the page");  // the web view has seen the change
  EXPECT_EQ(window["title"].str(), "Gavelry | Vantory");
  EXPECT_EQ(window_title(app.xid()), "Gavelry | Vantory");
}

TEST_F(WindowTest, LoadsTheDocumentFromTheBareAppOriginAndRendersIt) {
  ProbeClient app;
  // rfind with position 0 matches only at the start, which makes this a prefix test.
  EXPECT_EQ(app.loaded_uri().rfind("gavelry://localhost", 0), 0u) << app.loaded_uri();
  // The load event can come before the page's script has filled the root element, so the script
  // polls up to 200 times at 25 ms, about 5 seconds, before it reports.
  const Json page = app.js(R"(
    const root = document.getElementById('root');
    for (let i = 0; i < 200 && root.childElementCount === 0; ++i) await new Promise(r => setTimeout(r, 25));
    return {
      origin: location.origin, path: location.pathname,
      mounted: root.childElementCount,
      scripts: [...document.scripts].map(s => s.src),
      styles: document.styleSheets.length,
      text: document.body.innerText.length,
    };)");
  EXPECT_EQ(page["origin"].str(), "gavelry://localhost");
  EXPECT_EQ(page["path"].str(), "/");
  EXPECT_GT(page["mounted"].integer(), 0) << "the script did not mount the document";
  // Guards the access to element 0 below.
  ASSERT_GE(page["scripts"].size(), 1u);
  EXPECT_EQ(page["scripts"][0].str().rfind("gavelry://localhost/assets/", 0), 0u) << page["scripts"][0].str();
  EXPECT_GE(page["styles"].integer(), 1);
  EXPECT_GT(page["text"].integer(), 0);

  const std::string png = testing::TempDir() + "gavelry-window.png";
  // A failed capture returns 0 colours, so it fails the check below just as a blank window does.
  const int colours = screenshot_colours(app.xid(), png);
  EXPECT_GT(colours, 16) << "the screenshot " << png << " is blank";
}

TEST_F(WindowTest, RequestsAreAnsweredByTheHandlerAndTheConsoleCanBeRead) {
  ProbeClient app;
  // Fetches the document first and compares later bodies with it. The paths under /api are
  // expected to return that same document with status 200, so parsing it as JSON throws and the
  // catch block writes the console line checked at the end.
  const Json answers = app.js(R"(
    const doc = await (await fetch('/')).text();
    const stats = await fetch('/api/stats');
    const statsText = await stats.text();
    let json = true;
    try { JSON.parse(statsText); } catch (error) { json = false; console.error('Failed to fetch stats:', error); }
    const post = await fetch('/api/lots', {method: 'POST', headers: {'Content-Type': 'application/json'},
                                          body: JSON.stringify({title: 'Lot 7', startingPrice: 12.5})});
    const logo = await fetch('/logo-g.jpg?v=2');
    return {
      status: stats.status, type: stats.headers.get('content-type'),
      policy: stats.headers.get('content-security-policy'), allowOrigin: stats.headers.get('access-control-allow-origin'),
      sameAsDocument: statsText === doc, json,
      postStatus: post.status, postSame: (await post.text()) === doc,
      logoType: logo.headers.get('content-type'), logoPolicy: logo.headers.get('content-security-policy'),
      logoBytes: (await logo.arrayBuffer()).byteLength,
    };)");
  EXPECT_EQ(answers["status"].integer(), 200);
  EXPECT_EQ(answers["type"].str(), "text/html");
  EXPECT_NE(answers["policy"].str().find("script-src 'self' 'unsafe-inline' 'sha256-"), std::string::npos)
      << answers["policy"].str();
  EXPECT_EQ(answers["allowOrigin"].str(), "gavelry://localhost");
  EXPECT_TRUE(answers["sameAsDocument"].boolean());
  EXPECT_FALSE(answers["json"].boolean());
  EXPECT_EQ(answers["postStatus"].integer(), 200);
  EXPECT_TRUE(answers["postSame"].boolean());
  EXPECT_EQ(answers["logoType"].str(), "image/jpeg");
  // The policy header is expected on the document but not on the image; a missing header reads as
  // null in the page.
  EXPECT_TRUE(answers["logoPolicy"].is_null());
  EXPECT_GT(answers["logoBytes"].integer(), 1000);
  // Console output travels separately from the answers and may arrive after them, hence the
  // timeout.
  EXPECT_TRUE(app.console_shows("Failed to fetch stats:", 10s)) << app.process().error_output();
}

TEST_F(WindowTest, ThePolicyHeaderIsEnforced) {
  ProbeClient app;
  // The listener is added before anything is blocked, and the final pause gives the violation
  // events time to be delivered before the list is returned.
  const Json blocked = app.js(R"(
    const violations = [];
    document.addEventListener('securitypolicyviolation', e => violations.push(e.violatedDirective));
    let fetched = 'allowed';
    try { await fetch('https://elsewhere.example.org/data'); } catch (error) { fetched = 'refused'; }
    const inline = document.createElement('script');
    inline.textContent = 'window.inlineRan = true;';
    document.body.appendChild(inline);
    await new Promise(resolve => setTimeout(resolve, 100));
    return {fetched, inlineRan: window.inlineRan === true, violations};)");
  EXPECT_EQ(blocked["fetched"].str(), "refused");
  EXPECT_FALSE(blocked["inlineRan"].boolean()) << "the script hash source must disable 'unsafe-inline'";
  std::string directives;
  for (unsigned i = 0; i < blocked["violations"].size(); ++i) directives += blocked["violations"][i].str() + " ";
  // Searches for a substring because a browser may report a more specific directive, such as
  // script-src-elem for the inline script.
  EXPECT_NE(directives.find("connect-src"), std::string::npos) << directives;
  EXPECT_NE(directives.find("script-src"), std::string::npos) << directives;
}

TEST_F(WindowTest, AboutShowsTheToolkitDialogWithNameAndVersionOnly) {
  ProbeClient app;
  ASSERT_TRUE(app.command("action app.about")["ok"].boolean());
  // An ok answer only says the action was activated, so the dialog gets a moment to appear before
  // it is listed.
  std::this_thread::sleep_for(300ms);
  const Json dialogs = app.command("dialogs")["dialogs"];
  ASSERT_EQ(dialogs.size(), 1u);
  const Json about = dialogs[0];
  EXPECT_EQ(about["type"].str(), "GtkAboutDialog");
  EXPECT_EQ(about["program_name"].str(), "Gavelry");
  EXPECT_EQ(about["version"].str(), "1.0.0");
  // The probe writes unset dialog properties as null, so an empty optional here means the field
  // was not set at all.
  EXPECT_FALSE(about["comments"].optional_str());
  EXPECT_FALSE(about["copyright"].optional_str());
  EXPECT_FALSE(about["website"].optional_str());
  EXPECT_FALSE(about["license"].optional_str());
  EXPECT_EQ(about["authors"].integer(), 0);
  EXPECT_TRUE(about["modal"].boolean());
  EXPECT_TRUE(about["transient_for_main"].boolean());
}

// One menu action together with the member of the probe's "window" answer that it is expected to
// switch.
struct WindowActionCase {
  const char* name;
  const char* action;
  const char* flag;  // the window property that turns on
};

class WindowActions : public WindowTest, public testing::WithParamInterface<WindowActionCase> {};

TEST_P(WindowActions, ActOnTheWindowAndToggleBack) {
  ProbeClient app;
  const WindowActionCase& c = GetParam();
  // The flag has to start off, otherwise the first wait below would succeed without the action
  // doing anything.
  ASSERT_FALSE(app.command("window")[c.flag].boolean());
  ASSERT_TRUE(app.command(std::string("action ") + c.action)["ok"].boolean());
  bool on = false;
  // The window manager applies the state later, so the flag is polled up to 50 times with 100 ms
  // pauses, at least 5 seconds in total before giving up.
  for (int i = 0; i < 50 && !on; ++i) {
    std::this_thread::sleep_for(100ms);
    on = app.command("window")[c.flag].boolean();
  }
  EXPECT_TRUE(on) << c.action;
  // The same action is sent again only after the first wait, so that the second activation meets a
  // window already in the new state.
  ASSERT_TRUE(app.command(std::string("action ") + c.action)["ok"].boolean());
  bool off = false;
  for (int i = 0; i < 50 && !off; ++i) {
    std::this_thread::sleep_for(100ms);
    off = !app.command("window")[c.flag].boolean();
  }
  EXPECT_TRUE(off) << c.action;
}

INSTANTIATE_TEST_SUITE_P(Menu, WindowActions,
                         testing::Values(WindowActionCase{"Zoom", "win.zoom", "maximized"},
                                         WindowActionCase{"ToggleFullScreen", "win.toggle-fullscreen", "fullscreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds actions that are only checked for minimizing the window, with no way back, unlike the
// toggles above. Hiding the application is expected to end in the same minimized state.
class HidingActions : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(HidingActions, MinimizeTheWindow) {
  ProbeClient app;
  ASSERT_FALSE(app.command("window")["minimized"].boolean());
  ASSERT_TRUE(app.command(std::string("action ") + GetParam())["ok"].boolean());
  bool minimized = false;
  for (int i = 0; i < 50 && !minimized; ++i) {
    std::this_thread::sleep_for(100ms);
    minimized = app.command("window")["minimized"].boolean();
  }
  EXPECT_TRUE(minimized) << GetParam();
}

// Drops the four-character prefix, so "app.hide" becomes "hide". The dot could not stay, since
// GoogleTest allows only letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Menu, HidingActions, testing::Values("win.minimize", "app.hide"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

}  // namespace
}  // namespace gavelry::window_test
