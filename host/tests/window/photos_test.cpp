// A lot's photos in the real window, in store mode on a fresh store: a JPEG
// chosen in the GTK file chooser that "Add photos" opens, and a JPEG dragged
// from another program onto the lot's card, are kept by the server and shown
// as the card's cover. The images are real files made with ImageMagick.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "file_chooser.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"
#include "x11.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

const std::string kTitle = "Brass Ship Lantern";

std::string drag_source_program() { return GAVELRY_FILE_DRAG_SOURCE; }

// `convert -size SIZE SOURCE PATH`, e.g. a gradient: a real image a camera
// could have written, for the server to read.
void make_image(const std::filesystem::path& path, const std::string& size, const std::string& source) {
  int status = 0;
  const std::string output = run_command({"convert", "-size", size, source, path.string()}, &status);
  ASSERT_EQ(status, 0) << "convert failed: " << output;
  ASSERT_EQ(read_file(path).substr(0, 3), std::string("\xFF\xD8\xFF")) << path << " is not a JPEG";
}

std::string card(const std::string& title) {
  return "[...document.querySelectorAll('main .group')].find(c => { const h = c.querySelector('h2'); "
         "return h && h.textContent.trim() === " + quoted(title) + "; })";
}

// The lot's card as the user sees it: its cover image (src, whether it loaded
// into pixels) and the photo count or the invitation to drop some.
Json card_state(PageDriver& driver, const std::string& title) {
  const Json state = driver.js("const c = " + card(title) + "; if (!c) return null; "
                               "const img = c.querySelector('img'); return JSON.stringify({"
                               "src: img ? img.getAttribute('src') : null, alt: img ? img.alt : null, "
                               "loaded: !!img && img.complete && img.naturalWidth > 0, text: c.innerText});");
  if (state.is_null()) return state;
  return *Json::parse(state.str());
}

// An id as the API writes it: a string, or a number in older answers.
std::string key(const Json& id) { return id.str().empty() ? id.text() : id.str(); }

// Creates a lot through the API, as another window or a script would; its id.
std::string create_lot(PageDriver& driver) {
  const Json answer = driver.js(
      "const r = await fetch('/api/lots', {method: 'POST', headers: {'Content-Type': 'application/json'}, "
      "body: JSON.stringify({title: " + quoted(kTitle) + ", platform: 'HIBID', startingPrice: 42.5})}); "
      "return JSON.stringify({status: r.status, lot: await r.json()});");
  const std::optional<Json> created = Json::parse(answer.str());
  if (!created || (*created)["status"].integer() != 201) throw std::runtime_error("the lot was not created: " + answer.text());
  return key((*created)["lot"]["id"]);
}

// The lot's photos as the server lists them, once there are at least `count`
// or the time is up; null when the page cannot reach the server.
Json stored_photos(PageDriver& driver, const std::string& lot_id, unsigned count) {
  const Json answer = driver.js(
      "let list = null; for (let i = 0; i < 75; ++i) { "
      "const r = await fetch('/api/lots/' + " + quoted(lot_id) + " + '/photos'); list = await r.json(); "
      "if (list.length >= " + std::to_string(count) + ") break; await journey.tick(200); } "
      "return JSON.stringify(list);");
  return *Json::parse(answer.str());
}

Json stored_lot(PageDriver& driver, const std::string& lot_id) {
  return *Json::parse(driver.js("const r = await fetch('/api/lots/' + " + quoted(lot_id) +
                                "); return JSON.stringify(await r.json());").str());
}

// What the lot's dialog says about its photos: refusals name the file and why.
std::string photos_section(PageDriver& driver) {
  return driver.js("const s = document.querySelector('section[aria-label=Photos]'); return s ? s.innerText : '(no photos section)';")
      .str();
}

void open_lots(PageDriver& driver) {
  driver.choose_in_sidebar("Auction Lots", "/lots");
  if (!driver.eventually("journey.heading() === 'Auction Lots'")) throw std::runtime_error("the lots page did not show");
  driver.wait_for("!!" + card(kTitle), "the lot's card");
  driver.wait_until_still();
}

// The card's menu, then View: the lot's details dialog.
void open_details(PageDriver& driver) {
  driver.click(card(kTitle) + ".querySelector('button:has(svg.lucide-ellipsis-vertical)')", "the card's menu button");
  const std::string view = "[...(" + card(kTitle) + ").querySelectorAll('button')].find(b => b.textContent.trim() === 'View')";
  driver.wait_for("!!" + view, "the card's menu to open");
  driver.click(view, "the menu's View item");
  driver.wait_for("!!journey.named('h2', " + quoted(kTitle) + ")", "the lot's details dialog");
  driver.move_pointer_away();
  driver.wait_until_still();
}

void move_pointer(int x, int y) { xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}); }

// A drag as a hand makes it, from one window to another: press, move past
// GTK's threshold, then on in steps with pauses so that the XDND enter and
// position messages flow, linger over the target, run `while_over`, release.
template <typename WhileOver>
void drag(std::pair<int, int> from, std::pair<int, int> to, WhileOver while_over) {
  move_pointer(from.first, from.second);
  std::this_thread::sleep_for(200ms);
  xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(150ms);
  for (int step = 1; step <= 3; ++step) {
    move_pointer(from.first + 8 * step, from.second + 4 * step);
    std::this_thread::sleep_for(60ms);
  }
  constexpr int kSteps = 24;
  const int start_x = from.first + 24, start_y = from.second + 12;
  for (int step = 1; step <= kSteps; ++step) {
    move_pointer(start_x + (to.first - start_x) * step / kSteps, start_y + (to.second - start_y) * step / kSteps);
    std::this_thread::sleep_for(60ms);
  }
  for (int wiggle = 0; wiggle < 6; ++wiggle) {
    move_pointer(to.first + wiggle % 2, to.second + wiggle % 3);
    std::this_thread::sleep_for(100ms);
  }
  while_over();
  xdotool({"mouseup", "1"});
}

// The other program, started with `source`, on the free part of the screen
// left of the window: where a drag from it starts.
constexpr const char* kSourceTitle = "Photos to drag";

std::pair<int, int> place_beside(ChildProcess& source, ProbeClient& app) {
  EXPECT_EQ(source.read_line(20s).value_or("(nothing)"), "ready") << source.error_output();
  const std::optional<unsigned long> source_xid = wait_for_window(kSourceTitle, 20);
  const std::optional<Geometry> window = window_geometry(app.xid());
  if (!source_xid || !window) {
    ADD_FAILURE() << "the other program's window or the app's did not show";
    return {};
  }
  xdotool({"windowmove", "--sync", std::to_string(*source_xid), "8", std::to_string(window->y + 120)});
  const std::optional<Geometry> placed = window_geometry(*source_xid);
  if (!placed || placed->x + placed->width > window->x) {
    ADD_FAILURE() << "no room beside the window: the other program's covers it";
    return {};
  }
  return {placed->x + placed->width / 2, placed->y + placed->height / 2};
}

// Every line the other program told about its drag, up to its end.
std::vector<std::string> drag_told(ChildProcess& source) {
  std::vector<std::string> told;
  while (told.empty() || told.back() != "drag-end") {
    const std::optional<std::string> line = source.read_line(10s);
    if (!line) break;
    told.push_back(*line);
  }
  return told;
}

// The whole screen, both programs' windows in it.
std::string screen_picture(const std::filesystem::path& folder, const std::string& name) {
  const std::string path = (folder / (name + ".png")).string();
  int status = 0;
  run_command({"import", "-window", "root", path}, &status);
  return status == 0 ? path : "(no picture: import failed)";
}

class Photos : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
    folder_ = screenshot_directory("photos");
    std::cout << "screenshots and images in " << folder_ << std::endl;
  }

  std::filesystem::path folder_;
};

// The menu button sits in the card's head, which stands in front of the card
// while the pointer tilts it. Every point of the button's middle must reach
// the button itself, not the head around it, or a click there does nothing.
TEST_F(Photos, TheCardsMenuButtonTakesThePointerAllOverWhileTheCardIsTilted) {
  ProbeClient app({"--data", (folder_ / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  create_lot(driver);
  open_lots(driver);
  const std::string button = card(kTitle) + ".querySelector('button:has(svg.lucide-ellipsis-vertical)')";
  const auto [screen_x, screen_y] = driver.screen_centre(button, "the card's menu button");
  const Json box = driver.js("const r = (" + button + ").getBoundingClientRect(); "
                             "return JSON.stringify({x: Math.round(r.x), y: Math.round(r.y), w: Math.round(r.width), h: Math.round(r.height)});");
  const Json rect = *Json::parse(box.str());
  const double left = static_cast<double>(rect["x"].integer()), top = static_cast<double>(rect["y"].integer());
  const double width = static_cast<double>(rect["w"].integer()), height = static_cast<double>(rect["h"].integer());
  const int offset_x = screen_x - static_cast<int>(left + width / 2), offset_y = screen_y - static_cast<int>(top + height / 2);

  std::vector<std::string> missed;
  for (const double fx : {0.3, 0.5, 0.7}) {
    for (const double fy : {0.3, 0.5, 0.7}) {
      const int x = static_cast<int>(left + width * fx), y = static_cast<int>(top + height * fy);
      move_pointer(x + offset_x, y + offset_y);
      std::this_thread::sleep_for(400ms);  // the tilt's transition
      const Json hit = driver.js("const b = (" + button + "); const e = document.elementFromPoint(" + std::to_string(x) + ", " +
                                 std::to_string(y) + "); return b.contains(e) ? '' : journey.describe(e);");
      if (!hit.str().empty()) missed.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + "): " + hit.str());
    }
  }
  std::string listing;
  for (const std::string& miss : missed) listing += "\n  " + miss;
  EXPECT_TRUE(missed.empty()) << missed.size() << " of 9 points in the button's middle reach something else:" << listing;
}

TEST_F(Photos, AJpegChosenInTheFileChooserBecomesTheCardsCover) {
  const std::filesystem::path photo = folder_ / "lantern front.jpg";  // a space, as users' names have
  make_image(photo, "800x600", "gradient:red-blue");
  if (HasFatalFailure()) return;
  ProbeClient app({"--data", (folder_ / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  const std::string lot_id = create_lot(driver);
  open_lots(driver);
  ASSERT_NE(card_state(driver, kTitle)["text"].str().find("No photos yet · drop images here"), std::string::npos)
      << "a new lot's card does not invite a drop: " << card_state(driver, kTitle).text();

  open_details(driver);
  driver.click("journey.named('button', 'Add photos')", "the Add photos button");
  const std::optional<Json> chooser = file_chooser(app);
  ASSERT_TRUE(chooser) << "no file chooser over the window after Add photos";
  EXPECT_EQ((*chooser)["action"].str(), "open") << chooser->text();
  EXPECT_TRUE((*chooser)["select_multiple"].boolean()) << "the input takes several files: " << chooser->text();
  EXPECT_TRUE((*chooser)["modal"].boolean()) << chooser->text();

  const std::string typed_picture = choose_in_file_chooser(app, driver, photo.string());
  ASSERT_TRUE(typed_picture.empty()) << typed_picture;

  const Json photos = stored_photos(driver, lot_id, 1);
  ASSERT_EQ(photos.size(), 1u) << "the server holds " << photos.text() << "; the dialog says:\n"
                               << photos_section(driver);
  EXPECT_EQ(photos[0]["width"].integer(), 800);
  EXPECT_EQ(photos[0]["height"].integer(), 600);
  const std::string photo_id = key(photos[0]["id"]);
  const Json lot = stored_lot(driver, lot_id);
  EXPECT_EQ(lot["photoCount"].integer(), 1) << lot.text();
  EXPECT_TRUE(driver.eventually("!!journey.named('h3', 'Photos (1 of 24)')")) << photos_section(driver);
  std::cout << "screenshot: " << driver.screenshot(folder_, "chosen-in-details") << std::endl;

  driver.click("document.querySelector('button[aria-label=Close]')", "the dialog's Close button");
  const std::string thumb = "/api/photos/" + photo_id + "/thumb";
  EXPECT_TRUE(driver.eventually("(s => s && s.getAttribute('src') === " + quoted(thumb) + " && s.complete && s.naturalWidth > 0)(" +
                                card(kTitle) + ".querySelector('img'))"))
      << "the card does not show the loaded thumbnail " << thumb << ": " << card_state(driver, kTitle).text();
  const Json shown = card_state(driver, kTitle);
  EXPECT_EQ(shown["alt"].str(), "Cover of " + kTitle);
  EXPECT_NE(shown["text"].str().find("1 photo"), std::string::npos) << shown.text();
  EXPECT_EQ(shown["text"].str().find("No photos yet"), std::string::npos) << shown.text();
  std::cout << "screenshot: " << driver.screenshot(folder_, "chosen-on-card") << std::endl;
}


TEST_F(Photos, AJpegDraggedFromAnotherProgramOntoTheCardIsAdded) {
  const std::filesystem::path photo = folder_ / "crate.jpg";
  make_image(photo, "1024x768", "gradient:white-black");
  if (HasFatalFailure()) return;
  ProbeClient app({"--data", (folder_ / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  const std::string lot_id = create_lot(driver);
  open_lots(driver);
  const long long before = stored_lot(driver, lot_id)["photoCount"].integer();

  ChildProcess source(drag_source_program(), {kSourceTitle, photo.string()});
  const std::pair<int, int> from = place_beside(source, app);
  if (HasFatalFailure()) return;
  const std::pair<int, int> to = driver.screen_centre(card(kTitle), "the lot's card");
  bool invited = false;
  std::string hover_picture;
  drag(from, to, [&] {
    invited = driver.js("return (" + card(kTitle) + ").innerText.includes('Drop to add photos');").boolean();
    hover_picture = screen_picture(folder_, "dragging-over-card");
  });
  const std::vector<std::string> told = drag_told(source);
  std::string drag_story;
  for (const std::string& line : told) drag_story += line + "; ";
  std::cout << "the other program told: " << drag_story << "\nscreen while over the card: " << hover_picture << std::endl;
  const std::string after_picture = screen_picture(folder_, "after-drop");
  std::cout << "screen after the drop: " << after_picture << std::endl;
  ASSERT_NE(std::find(told.begin(), told.end(), "drag-begin"), told.end()) << "no drag began: " << drag_story;

  EXPECT_TRUE(invited) << "the card did not say \"Drop to add photos\" while the file was over it";
  // The drop opens the lot's details; a drop nothing takes would make the
  // web view open the file in place of the app.
  std::string location;
  bool details = false;
  for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    try {
      location = driver.js("return location.href;").str();
      details = location.starts_with("gavelry:") && driver.js("return !!journey.named('h2', " + quoted(kTitle) + ");").boolean();
    } catch (const std::exception&) {
      // the page was being replaced
    }
    if (details || !location.starts_with("gavelry:")) break;
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(location.starts_with("gavelry:")) << "the drop took the window away from the app to " << location << " (see "
                                                << screen_picture(folder_, "left-the-app") << ")";
  EXPECT_NE(std::find(told.begin(), told.end(), "drop-performed"), told.end()) << "the window refused the drop: " << drag_story;

  const Json photos = stored_photos(driver, lot_id, static_cast<unsigned>(before) + 1);
  ASSERT_EQ(photos.size(), static_cast<unsigned>(before) + 1)
      << "the server holds " << photos.text() << "; the dialog says:\n" << photos_section(driver);
  EXPECT_EQ(photos[photos.size() - 1]["width"].integer(), 1024);
  EXPECT_EQ(stored_lot(driver, lot_id)["photoCount"].integer(), before + 1);
  EXPECT_TRUE(details) << "the drop did not open the lot's details";
  std::cout << "screenshot: " << driver.screenshot(folder_, "dropped-in-details") << std::endl;

  driver.click("document.querySelector('button[aria-label=Close]')", "the dialog's Close button");
  const std::string count = before + 1 == 1 ? "1 photo" : std::to_string(before + 1) + " photos";
  EXPECT_TRUE(driver.eventually("(c => c && c.innerText.includes(" + quoted(count) + ") && (i => i && i.complete && "
                                "i.naturalWidth > 0 && i.getAttribute('src').endsWith('/thumb'))(c.querySelector('img')))(" +
                                card(kTitle) + ")"))
      << "the card does not show " << count << " with a loaded thumbnail: " << card_state(driver, kTitle).text();
  std::cout << "screenshot: " << driver.screenshot(folder_, "dropped-on-card") << std::endl;
}

// A file dropped where nothing takes files: the engine would show the file
// in place of the app; the window stays on the app, the page as it was.
TEST_F(Photos, AFileDroppedWhereNothingTakesItLeavesTheWindowOnTheApp) {
  const std::filesystem::path photo = folder_ / "stray.jpg";
  make_image(photo, "640x480", "gradient:green-white");
  if (HasFatalFailure()) return;
  ProbeClient app({"--data", (folder_ / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  create_lot(driver);
  open_lots(driver);

  ChildProcess source(drag_source_program(), {kSourceTitle, photo.string()});
  const std::pair<int, int> from = place_beside(source, app);
  if (HasFatalFailure()) return;
  const std::pair<int, int> to = driver.screen_centre("journey.named('h1', 'Auction Lots')", "the page's heading");
  drag(from, to, [] {});
  const std::vector<std::string> told = drag_told(source);
  ASSERT_NE(std::find(told.begin(), told.end(), "drag-begin"), told.end()) << "no drag began";

  std::this_thread::sleep_for(1500ms);  // time for a navigation to happen, were it allowed
  std::string location;
  try {
    location = driver.js("return location.href;").str();
  } catch (const std::exception& error) {
    location = std::string("(the page did not answer: ") + error.what() + ")";
  }
  EXPECT_TRUE(location.starts_with("gavelry:")) << "the window left the app for " << location << " (see "
                                                << screen_picture(folder_, "stray-drop") << ")";
  EXPECT_TRUE(driver.eventually("journey.heading() === 'Auction Lots' && !!" + card(kTitle)));
}

// A drop onto the details dialog scrolled down to its gallery, as a lot with
// many photos has it: the file lands where the user sees the dialog.
TEST_F(Photos, AJpegDroppedOntoTheScrolledDetailsDialogIsAdded) {
  const std::filesystem::path photo = folder_ / "shelf.jpg";
  make_image(photo, "900x600", "gradient:orange-purple");
  if (HasFatalFailure()) return;
  ProbeClient app({"--data", (folder_ / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  const std::string lot_id = create_lot(driver);
  // Ten photos drawn in the page and sent as bytes, as the page sends files.
  driver.js("const c = document.createElement('canvas'); c.width = 640; c.height = 480; const g = c.getContext('2d'); "
            "for (let i = 0; i < 10; ++i) { g.fillStyle = `hsl(${i * 36}, 70%, 50%)`; g.fillRect(0, 0, 640, 480); "
            "const blob = await new Promise(r => c.toBlob(r, 'image/jpeg', 0.9)); "
            "await fetch('/api/lots/' + " + quoted(lot_id) + " + '/photos', {method: 'POST', "
            "headers: {'Content-Type': 'image/jpeg'}, body: new Uint8Array(await blob.arrayBuffer())}); } return true;");
  ASSERT_EQ(stored_photos(driver, lot_id, 10).size(), 10u);
  open_lots(driver);
  open_details(driver);

  const std::string panel = "document.querySelector('[role=dialog]')";
  const Json scrolled = driver.js("const p = " + panel + "; p.scrollTop = p.scrollHeight; "
                                  "return JSON.stringify({top: p.scrollTop, height: p.clientHeight});");
  const Json box = *Json::parse(scrolled.str());
  ASSERT_GT(box["top"].integer(), box["height"].integer() / 2) << "the dialog does not scroll far: " << box.text();
  driver.wait_until_still();

  ChildProcess source(drag_source_program(), {kSourceTitle, photo.string()});
  const std::pair<int, int> from = place_beside(source, app);
  if (HasFatalFailure()) return;
  const std::pair<int, int> to = driver.screen_centre(panel, "the scrolled dialog");
  drag(from, to, [] {});
  const std::vector<std::string> told = drag_told(source);
  ASSERT_NE(std::find(told.begin(), told.end(), "drag-begin"), told.end()) << "no drag began";

  const Json photos = stored_photos(driver, lot_id, 11);
  EXPECT_EQ(photos.size(), 11u) << "the drop onto the scrolled dialog was not taken (see "
                                << screen_picture(folder_, "scrolled-dialog-drop") << "); the dialog says:\n"
                                << photos_section(driver);
  EXPECT_TRUE(driver.js("return location.href;").str().starts_with("gavelry:"));
  std::cout << "screenshot: " << driver.screenshot(folder_, "dropped-in-scrolled-dialog") << std::endl;
}

}  // namespace
}  // namespace gavelry::window_test
