// Reads the Link header of a paged list answer (RFC 8288):
//   Link: </api/lots?limit=50&offset=50>; rel="next", </api/lots?offset=0>; rel="first"

interface LinkValue {
  target: string;
  rels: string[];
}

const SPACE = /\s/;

/** Every link-value of `header`; a malformed header gives what was read before the fault. */
function linkValues(header: string): LinkValue[] {
  const links: LinkValue[] = [];
  let at = 0;
  const skipSpace = () => {
    while (at < header.length && SPACE.test(header[at])) at++;
  };

  for (;;) {
    while (at < header.length && (header[at] === "," || SPACE.test(header[at]))) at++;
    if (at >= header.length || header[at] !== "<") return links;
    const close = header.indexOf(">", at);
    if (close < 0) return links;
    const link: LinkValue = { target: header.slice(at + 1, close), rels: [] };
    at = close + 1;

    // Parameters: ; name[=token|"quoted string"], up to the comma that ends the link.
    for (;;) {
      skipSpace();
      if (header[at] !== ";") break;
      at++;
      skipSpace();
      const nameStart = at;
      while (at < header.length && !/[=;,\s]/.test(header[at])) at++;
      const name = header.slice(nameStart, at).toLowerCase();
      skipSpace();
      let value = "";
      if (header[at] === "=") {
        at++;
        skipSpace();
        if (header[at] === '"') {
          at++;
          while (at < header.length && header[at] !== '"') {
            if (header[at] === "\\") at++;
            value += header[at] ?? "";
            at++;
          }
          if (at >= header.length) return links;
          at++;
        } else {
          const valueStart = at;
          while (at < header.length && !/[;,\s]/.test(header[at])) at++;
          value = header.slice(valueStart, at);
        }
      }
      // Only the first rel parameter counts.
      if (name === "rel" && link.rels.length === 0) link.rels = value.toLowerCase().split(/\s+/).filter(Boolean);
    }
    links.push(link);
    if (at < header.length && header[at] !== ",") return links;
  }
}

/** The target of the first link whose relation types include "next", or null. */
export function nextLinkTarget(header: string | null): string | null {
  if (header === null) return null;
  return linkValues(header).find((link) => link.rels.includes("next"))?.target ?? null;
}

/**
 * `target` as a path and query on this document's own server, or null when it
 * points anywhere else: the page follows a link only back to where it came from.
 */
export function sameServerPath(target: string, base: string): string | null {
  let url: URL;
  let home: URL;
  try {
    home = new URL(base);
    url = new URL(target, home);
  } catch {
    return null;
  }
  // Compared part by part: a custom scheme's origin is the opaque "null".
  if (url.protocol !== home.protocol || url.host !== home.host) return null;
  return `${url.pathname}${url.search}`;
}
