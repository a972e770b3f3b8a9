/*
 * Connects a handler to the web view's policy signal that compares the target of navigations and
 * new windows with the app's origin.
 */
#include "shell/gtk/navigation_policy.hpp"

#include "shell/navigation.hpp"

namespace gavelry::shell::gtk {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  // Only these two types carry a navigation decision, so the cast below depends on this test.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: the engine's own choice (a download stays a download)
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // FALSE leaves the decision to WebKit's default handling. A request without an address is
  // refused.
  if (uri != nullptr && stays_in_app(*static_cast<const std::string*>(data), uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

// The handler owns a heap copy of the origin, freed when it is disconnected, at the latest with
// the web view.
void keep_navigation_in_app(WebKitWebView* web_view, std::string origin) {
  g_signal_connect_data(web_view, "decide-policy", G_CALLBACK(on_decide_policy), new std::string(std::move(origin)),
                        [](gpointer owned, GClosure*) { delete static_cast<std::string*>(owned); }, G_CONNECT_DEFAULT);
}

}  // namespace gavelry::shell::gtk
