// A lot's whole life in the real window, on a store, by real keys alone:
// Tab and Shift+Tab to a control, Enter or Space to press it, the arrows in
// a card's menu, Escape to close a dialog. The pointer is parked off the
// window and never used. The page is only read: to know where the focus is
// before the next key (so that no key is pressed ahead of the page), and,
// with the store's API, to check what each step did.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console_messages.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

const std::string kTitle = "Pine Bench";
const std::string kNewTitle = "Pine Bench with Oak Legs";

// How many presses of Tab may separate the focus from any control.
constexpr int kMaxTabs = 80;
// How many arrow presses may separate a menu's first item from any other.
constexpr int kMaxArrows = 8;
// How long a key may take to reach the page.
constexpr int kKeyLimitMs = 20000;
// How long the store may take to show a change.
constexpr auto kStoreLimit = std::chrono::seconds(20);

// Page-side readers for the keyboard: what has the focus, and controls found
// by their accessible names. A count of the keys the page has seen tells the
// test that a key has landed: the engine moves the focus for Tab before the
// next script runs. The focus does not always move when it lands (Tab goes
// through the parts of a date field inside the one element). No line
// comments: the probe sends the body as one line.
constexpr const char* kKeyHelpers = R"(
window.keys = {
  pressed: 0,
  name(el) {
    if (!el) return '';
    const label = el.getAttribute('aria-label');
    if (label) return label.trim();
    const by = el.getAttribute('aria-labelledby');
    if (by) {
      return by.split(' ').map(id => document.getElementById(id)).filter(e => e)
        .map(e => e.getAttribute('aria-label') || e.textContent).join(' ').trim();
    }
    return el.textContent.trim();
  },
  named(scope, selector, name) {
    return scope ? [...scope.querySelectorAll(selector)].find(el => this.name(el) === name && journey.visible(el)) || null : null;
  },
  main() { return document.querySelector('main'); },
  dialog(name) { return this.named(document, '[role=dialog]', name); },
  button(scope, name) { return this.named(scope, 'button', name); },
  field(scope, label) {
    const found = scope ? [...scope.querySelectorAll('label')].find(l => l.textContent.trim() === label) : null;
    return found ? (found.control || document.getElementById(found.htmlFor)) : null;
  },
  menuButton(title) { return this.button(this.main(), 'Actions for ' + title); },
  menu(title) { return this.named(document, '[role=menu]', 'Actions for ' + title); },
  link(label) { return this.named(document.querySelector('aside[aria-label=Sidebar]'), 'a', label); },
  card(title) {
    const heading = [...document.querySelectorAll('main h2')].find(h => h.textContent.trim() === title);
    return heading ? heading.closest('.group') : null;
  },
  shows(scope, text) {
    return !!scope && [...scope.querySelectorAll('*')].some(el => el.children.length === 0 && el.textContent.trim() === text);
  },
  focused(el) { return !!el && document.activeElement === el; },
  async seen(count, limit) {
    const end = performance.now() + limit;
    while (this.pressed < count) {
      if (performance.now() > end) return false;
      await journey.tick(5);
    }
    return true;
  },
  where() {
    const el = document.activeElement, label = el && el.getAttribute('aria-label');
    return journey.describe(el) + (label ? ' [' + label + ']' : '');
  },
};
addEventListener('keydown', event => { if (!['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) keys.pressed += 1; }, true);
return true;
)";

// Keys to the window, each one only once the page has taken the last.
class Keyboard {
 public:
  explicit Keyboard(PageDriver& driver) : driver_(driver) {
    if (!driver_.js(kKeyHelpers).boolean()) throw std::runtime_error("the key helpers did not install");
  }

  // Presses `key` (xdotool's name for it) and waits until the page has seen it.
  void press(const std::string& key) { press(key, driver_.js("return keys.pressed;").integer()); }

  // Waits until `element` (a JavaScript expression) exists and has the focus.
  void wait_for_focus(const std::string& element, const std::string& what) {
    if (!driver_.eventually("keys.focused(" + element + ")")) {
      throw std::runtime_error(what + " did not take the focus; it is on " + where());
    }
  }

  // Presses Tab (Shift+Tab with `back`) until `element` has the focus.
  void tab_to(const std::string& element, const std::string& what, bool back = false) {
    driver_.wait_for("!!(" + element + ")", what + " to show");
    for (int presses = 0;; ++presses) {
      const Json state = driver_.js("return {at: keys.focused(" + element + "), pressed: keys.pressed};");
      if (state["at"].boolean()) return;
      if (presses == kMaxTabs) {
        throw std::runtime_error(std::to_string(kMaxTabs) + " presses of " + (back ? "Shift+Tab" : "Tab") +
                                 " did not reach " + what + "; the focus is on " + where());
      }
      press(back ? "shift+Tab" : "Tab", state["pressed"].integer());
    }
  }

  // Tabs to the field labelled `label` in `scope`, replaces what it holds
  // with `text` (selecting it all first) and waits for the page to hold it.
  void type_into(const std::string& scope, const std::string& label, const std::string& text) {
    const std::string field = "keys.field(" + scope + ", " + quoted(label) + ")";
    tab_to(field, "the " + label + " field");
    if (!driver_.js("return " + field + ".value === '';").boolean()) {
      driver_.press("ctrl+a");
      if (!driver_.eventually("(f => f.selectionStart === 0 && f.selectionEnd === f.value.length)(" + field + ")")) {
        throw std::runtime_error("Ctrl+A did not select all of the " + label + " field");
      }
    }
    driver_.type(text);
    if (!driver_.eventually(field + ".value === " + quoted(text))) {
      throw std::runtime_error("the " + label + " field holds \"" + driver_.js("return " + field + ".value;").str() +
                               "\", not \"" + text + "\"");
    }
  }

  // Tabs to the button `name` in `scope` and presses `key` on it.
  void press_button(const std::string& scope, const std::string& name, const std::string& key = "Return") {
    tab_to("keys.button(" + scope + ", " + quoted(name) + ")", "the " + name + " button");
    press(key);
  }

  // Opens the card menu of `title` from its button with Enter and picks
  // `item` with the arrows and Enter.
  void pick(const std::string& title, const std::string& item) {
    const std::string button = "keys.menuButton(" + quoted(title) + ")";
    const std::string menu = "keys.menu(" + quoted(title) + ")";
    tab_to(button, "the menu button of " + title);
    press("Return");
    // The key that opens the menu puts the focus on its first item.
    if (!driver_.eventually("(m => m && m.contains(document.activeElement) && "
                            "document.activeElement.getAttribute('role') === 'menuitem')(" + menu + ")")) {
      throw std::runtime_error("Enter did not open the menu of " + title + " on an item; the focus is on " + where());
    }
    for (int presses = 0; driver_.js("return keys.name(document.activeElement);").str() != item; ++presses) {
      if (presses == kMaxArrows) {
        throw std::runtime_error("the arrows did not reach " + item + " in the menu of " + title);
      }
      press("Down");
    }
    press("Return");
    if (!driver_.eventually("!" + menu)) throw std::runtime_error("the menu of " + title + " stayed open after " + item);
  }

  std::string where() { return driver_.js("return keys.where();").str(); }

 private:
  // Presses `key` once the page has seen `seen` keys, and waits for it to see this one.
  void press(const std::string& key, long long seen) {
    driver_.press(key);
    const std::string seen_it = "keys.seen(" + std::to_string(seen + 1) + ", " + std::to_string(kKeyLimitMs) + ")";
    if (!driver_.js("return await " + seen_it + ";").boolean()) {
      throw std::runtime_error("the page did not see the key " + key + "; the focus is on " + where());
    }
  }

  PageDriver& driver_;
};

std::string dialog(const std::string& name) { return "keys.dialog(" + quoted(name) + ")"; }
std::string menu_button(const std::string& title) { return "keys.menuButton(" + quoted(title) + ")"; }

// What the store holds, through its API.
Json store_get(PageDriver& driver, const std::string& path) {
  const Json answer = driver.js("const r = await fetch(" + quoted(path) +
                                "); return {status: r.status, body: await r.json()};");
  if (answer["status"].integer() != 200) {
    throw std::runtime_error("GET " + path + " answered " + answer["status"].text());
  }
  return answer["body"];
}

// The stored lot with this title, if any.
std::optional<Json> stored_lot(PageDriver& driver, const std::string& title) {
  const Json lots = store_get(driver, "/api/lots");
  for (unsigned i = 0; i < lots.size(); ++i) {
    if (lots[i]["title"].str() == title) return lots[i];
  }
  return std::nullopt;
}

// Waits until the store holds `title` in `status` and its card shows it: the
// menu's items follow the card.
void wait_for_status(PageDriver& driver, const std::string& title, const std::string& status, const std::string& label) {
  const auto deadline = std::chrono::steady_clock::now() + kStoreLimit;
  for (;;) {
    const std::optional<Json> lot = stored_lot(driver, title);
    if (lot && (*lot)["status"].str() == status) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error(title + " did not become " + status + " in the store: " +
                               (lot ? lot->text() : "gone"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  driver.wait_for("keys.shows(keys.card(" + quoted(title) + "), " + quoted(label) + ")",
                  "the card of " + title + " to say " + label);
}

TEST(KeyboardJourney, ALotsWholeLifeAndEveryPageByKeysAlone) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::string directory = screenshot_directory("keyboard-journey");
  std::cout << "screenshots in " << directory << std::endl;
  // A new store each run, even when the pictures go to a chosen directory.
  std::string store = testing::TempDir() + "keyboard-journey-store-XXXXXX";
  ASSERT_NE(mkdtemp(store.data()), nullptr) << store;
  ProbeClient app({"--data", store + "/gavelry.db"});
  PageDriver driver(app, PageDriver::Input::Keys);
  Keyboard keys(driver);
  const std::size_t mark = driver.console_mark();

  // From the dashboard to the lots page by its sidebar link.
  ASSERT_TRUE(driver.eventually("journey.heading() === 'Dashboard'"));
  keys.tab_to("keys.link('Auction Lots')", "the Auction Lots link");
  keys.press("Return");
  ASSERT_TRUE(driver.eventually("location.pathname === '/lots' && journey.heading() === 'Auction Lots'"));
  ASSERT_TRUE(driver.eventually("journey.mainText().includes('No lots yet')")) << "the empty store's lots did not load";

  // Create: the dialog takes the focus; Escape closes the photos step after
  // it and the focus is back on the opener.
  const std::string create = "keys.button(keys.main(), 'Create Lot')";
  keys.tab_to(create, "the Create Lot button");
  keys.press("Return");
  keys.wait_for_focus(dialog("Create Auction Lot"), "the Create Auction Lot dialog");
  keys.type_into(dialog("Create Auction Lot"), "Title", kTitle);
  keys.type_into(dialog("Create Auction Lot"), "Starting Price", "12");
  std::cout << "screenshot: " << driver.screenshot(directory, "create-form") << std::endl;
  keys.press_button(dialog("Create Auction Lot"), "Create Lot");
  keys.wait_for_focus(dialog("Add Photos"), "the Add Photos dialog");
  keys.press("Escape");
  ASSERT_TRUE(driver.eventually("!" + dialog("Add Photos"))) << "Escape did not close the Add Photos dialog";
  keys.wait_for_focus(create, "the Create Lot button, after the dialogs");
  {
    const std::optional<Json> lot = stored_lot(driver, kTitle);
    ASSERT_TRUE(lot.has_value()) << "the created lot is not in the store";
    EXPECT_EQ((*lot)["status"].str(), "DRAFT");
    EXPECT_EQ((*lot)["startingPrice"].text(), "12");
  }
  ASSERT_TRUE(driver.eventually("!!keys.card(" + quoted(kTitle) + ")")) << "the created lot has no card";

  // Edit: Space presses the submit button as well as Enter does.
  keys.pick(kTitle, "Edit");
  keys.wait_for_focus(dialog("Edit Auction Lot"), "the Edit Auction Lot dialog");
  keys.type_into(dialog("Edit Auction Lot"), "Title", kNewTitle);
  keys.press_button(dialog("Edit Auction Lot"), "Save Changes", "space");
  ASSERT_TRUE(driver.eventually("!" + dialog("Edit Auction Lot"))) << "the edit dialog did not close";
  keys.wait_for_focus(menu_button(kNewTitle), "the menu button of the edited lot");
  {
    const std::optional<Json> lot = stored_lot(driver, kNewTitle);
    ASSERT_TRUE(lot.has_value()) << "the store does not hold the new title";
    EXPECT_EQ((*lot)["startingPrice"].text(), "12");
    EXPECT_FALSE(stored_lot(driver, kTitle).has_value()) << "the old title is still stored";
  }

  // Start: the lot goes live and the focus stays on its menu button.
  keys.pick(kNewTitle, "Start");
  wait_for_status(driver, kNewTitle, "LIVE", "Live");
  EXPECT_TRUE(driver.js("return keys.focused(" + menu_button(kNewTitle) + ");").boolean())
      << "the focus left the menu button: " << keys.where();

  // A bid in the lot's details; Escape closes them.
  keys.pick(kNewTitle, "Record Bid");
  keys.wait_for_focus(dialog(kNewTitle), "the lot's details");
  keys.type_into(dialog(kNewTitle), "Bidder ID", "ann");
  keys.type_into(dialog(kNewTitle), "Amount", "15");
  keys.press_button(dialog(kNewTitle), "Record Bid");
  ASSERT_TRUE(driver.eventually("keys.shows(" + dialog(kNewTitle) + ", 'ann')"))
      << "the bid is not listed in the details";
  {
    const Json bids = store_get(driver, "/api/bids");
    ASSERT_EQ(bids.size(), 1u) << bids.text();
    EXPECT_EQ(bids[0]["bidderId"].str(), "ann");
    EXPECT_EQ(bids[0]["amount"].text(), "15");
  }
  std::cout << "screenshot: " << driver.screenshot(directory, "bid-recorded") << std::endl;
  keys.press("Escape");
  ASSERT_TRUE(driver.eventually("!" + dialog(kNewTitle))) << "Escape did not close the details";
  keys.wait_for_focus(menu_button(kNewTitle), "the menu button, after the details");

  keys.pick(kNewTitle, "End");
  wait_for_status(driver, kNewTitle, "ENDED", "Ended");

  // The sale: the winner's name replaces the bidder id the form offers.
  keys.pick(kNewTitle, "Record Sale");
  keys.wait_for_focus(dialog(kNewTitle), "the lot's details");
  keys.type_into(dialog(kNewTitle), "Winner Name", "Ann");
  keys.press_button(dialog(kNewTitle), "Record Sale");
  wait_for_status(driver, kNewTitle, "SOLD", "Sold");
  {
    const std::optional<Json> lot = stored_lot(driver, kNewTitle);
    ASSERT_TRUE(lot.has_value()) << "the sold lot is not in the store";
    EXPECT_EQ((*lot)["winningBid"].text(), "15");
    EXPECT_EQ((*lot)["winnerName"].str(), "Ann");
  }
  keys.press("Escape");
  ASSERT_TRUE(driver.eventually("!" + dialog(kNewTitle))) << "Escape did not close the details";
  keys.wait_for_focus(menu_button(kNewTitle), "the menu button, after the sale");

  // Delete: the card and its menu button go, and the focus lands on the main area.
  keys.pick(kNewTitle, "Delete");
  keys.wait_for_focus(dialog("Delete Lot"), "the Delete Lot dialog");
  std::cout << "screenshot: " << driver.screenshot(directory, "delete-lot") << std::endl;
  keys.press_button(dialog("Delete Lot"), "Delete");
  ASSERT_TRUE(driver.eventually("!" + dialog("Delete Lot"))) << "the delete dialog did not close";
  EXPECT_FALSE(stored_lot(driver, kNewTitle).has_value()) << "the lot is still stored";
  EXPECT_EQ(store_get(driver, "/api/bids").size(), 0u) << "its bid is still stored";
  ASSERT_TRUE(driver.eventually("!keys.card(" + quoted(kNewTitle) + ")")) << "the deleted lot's card stayed";
  keys.wait_for_focus("keys.main()", "the main area, after the delete");

  // Back up to the sidebar with Shift+Tab, then every page in turn.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"Bids", "/bids"},         {"Schedule", "/schedule"}, {"Analytics", "/analytics"},
      {"Settings", "/settings"}, {"Dashboard", "/"},        {"Auction Lots", "/lots"},
  };
  for (const auto& [label, path] : pages) {
    SCOPED_TRACE(label);
    const std::string link = "keys.link(" + quoted(label) + ")";
    // Shift+Tab to a link before the focus (the main area, a later link), Tab to one after it.
    const bool before = driver.js("return !!(document.activeElement.compareDocumentPosition(" + link +
                                  ") & Node.DOCUMENT_POSITION_PRECEDING);").boolean();
    keys.tab_to(link, "the " + label + " link", before);
    keys.press("Return");
    ASSERT_TRUE(
        driver.eventually("location.pathname === " + quoted(path) + " && journey.heading() === " + quoted(label)))
        << "Enter on the " << label << " link did not show its page: " << driver.js("return location.pathname;").text();
    EXPECT_EQ(driver.js("return " + link + ".getAttribute('aria-current');").str(), "page");
  }
  EXPECT_TRUE(driver.js("return keys.focused(keys.link('Auction Lots'));").boolean()) << keys.where();
  EXPECT_TRUE(driver.eventually("journey.mainText().includes('No lots yet')"))
      << "the lots page does not show the empty store";
  std::cout << "screenshot: " << driver.screenshot(directory, "lots-again") << std::endl;

  // Nothing went wrong in the page on the way; the cards' actions were
  // logged, so the console is read at all.
  EXPECT_TRUE(driver.wait_for_console("Action: delete", mark)) << "the console shows no card action";
  std::vector<ConsoleMessage> faults;
  for (const ConsoleMessage& message : driver.console_since(mark)) {
    if (!message.source.empty() || message.level == "ERROR" || message.level == "WARN") faults.push_back(message);
  }
  EXPECT_TRUE(faults.empty()) << listing(faults);
}

}  // namespace
}  // namespace gavelry::window_test
