// Records what a page says and asks while a test drives it.

/**
 * Every console message of the page, as { type, text }, leaving out the
 * browser's own verbose hints. `settled(count)` waits until at least `count`
 * messages have arrived: they come in asynchronously after the page wrote them.
 */
export function watchConsole(page) {
  const messages = [];
  const waiters = [];
  page.on("console", (message) => {
    if (message.type() === "verbose") return;
    messages.push({ type: message.type(), text: message.text() });
    for (const waiter of waiters.splice(0)) waiter();
  });
  return {
    messages,
    async settled(count) {
      while (messages.length < count) await new Promise((resolve) => waiters.push(resolve));
      return messages;
    },
  };
}

/**
 * Every request the page sends under /api, as "METHOD /path?query" with the
 * query exactly as sent (an empty "?" stays), and the body of each POST;
 * `sent` holds each request as { path, body }.
 */
export function watchApiRequests(page, origin) {
  const requests = [];
  const bodies = [];
  const sent = [];
  const waiters = [];
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(`${origin}/api`)) return;
    requests.push(`${request.method()} ${url.slice(origin.length)}`);
    sent.push({ path: url.slice(origin.length), body: request.postData() });
    if (request.method() === "POST") bodies.push({ body: request.postData(), contentType: request.headers()["content-type"] });
    for (const waiter of waiters.splice(0)) waiter();
  });
  return {
    requests,
    bodies,
    sent,
    async settled(count) {
      while (requests.length < count) await new Promise((resolve) => waiters.push(resolve));
      return requests;
    },
  };
}

/** Starts both recorders on the suite's current page, counting API requests on the app's own origin. */
export function watchAppPage({ app, page }) {
  return { console: watchConsole(page), api: watchApiRequests(page, new URL(app.url("/")).origin) };
}
