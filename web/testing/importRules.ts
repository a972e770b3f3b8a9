import { posix } from "node:path";
import ts from "typescript";

// The rooms of the web document and what each may import; the web's twin of
// the host's include rules. Paths are relative to web/, with "/" between parts.
//
// Beyond the rooms, demo and store mode keep apart: a file that uses one
// mode's data stack must not reach the other's through any chain of imports,
// so a page's store variant can never fall back on samples and the demo can
// never call the store. Cycles are refused too, type-only imports included.

export type Room = "domain" | "ui" | "data" | "data/demo" | "data/store" | "pages" | "testing" | "top";

const ALLOWED: Readonly<Record<Room, readonly Room[]>> = {
  domain: [],
  ui: ["domain"],
  data: ["domain"],
  "data/demo": ["domain", "data"],
  "data/store": ["domain", "data"],
  // Only the page's own folder among pages: a page never imports another.
  pages: ["domain", "ui", "data", "data/demo", "data/store"],
  testing: ["domain", "ui", "data", "data/demo", "data/store"],
  // The entry, the router and the tests across pages put the rooms together.
  top: ["domain", "ui", "data", "data/demo", "data/store", "pages", "testing"],
};

type Stack = "demo" | "store";
const OTHER: Readonly<Record<Stack, Stack>> = { demo: "store", store: "demo" };

export function roomOf(path: string): { room: Room; area?: string } {
  const [first, second, ...rest] = path.split("/");
  if (first === "data") {
    if (rest.length > 0 && (second === "demo" || second === "store")) return { room: `data/${second}` };
    return { room: "data" };
  }
  if (first === "pages") return rest.length > 0 ? { room: "pages", area: second } : { room: "top" };
  if (first === "domain" || first === "ui" || first === "testing") return { room: first };
  return { room: "top" };
}

const isTest = (path: string) => /\.test\.tsx?$/.test(path);

function stackOf(path: string): Stack | null {
  const { room } = roomOf(path);
  return room === "data/demo" ? "demo" : room === "data/store" ? "store" : null;
}

/** The file a relative import names, or null when none of `files` is it; bare (package) imports give undefined. */
function resolve(from: string, specifier: string, files: ReadonlyMap<string, string>): string | null | undefined {
  if (!specifier.startsWith("./") && !specifier.startsWith("../")) return undefined;
  const base = posix.normalize(posix.join(posix.dirname(from), specifier));
  const candidates = [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`];
  return candidates.find((candidate) => files.has(candidate)) ?? null;
}

/** Each file's relative imports, resolved; any import, type-only and dynamic ones included. */
export function importGraph(files: ReadonlyMap<string, string>): { graph: Map<string, string[]>; unresolved: string[] } {
  const graph = new Map<string, string[]>();
  const unresolved: string[] = [];
  for (const [path, source] of files) {
    if (!/\.tsx?$/.test(path)) continue;
    const targets: string[] = [];
    for (const { fileName } of ts.preProcessFile(source, true, true).importedFiles) {
      const target = resolve(path, fileName, files);
      if (target === null) unresolved.push(`${path} imports ${fileName}, which is no file of the document`);
      else if (target !== undefined && !targets.includes(target)) targets.push(target);
    }
    graph.set(path, targets);
  }
  return { graph, unresolved };
}

function roomFaults(graph: ReadonlyMap<string, readonly string[]>): string[] {
  const faults: string[] = [];
  for (const [path, targets] of graph) {
    const from = roomOf(path);
    const allowed = new Set<Room>(ALLOWED[from.room]);
    if (isTest(path)) allowed.add("testing");
    for (const target of targets) {
      const to = roomOf(target);
      if (to.room === from.room) {
        if (to.area !== from.area) faults.push(`${path} imports ${target}: a page never imports another page`);
      } else if (!allowed.has(to.room)) {
        faults.push(`${path} imports ${target}: ${from.room} may not import ${to.room}`);
      }
    }
  }
  return faults;
}

/** The chain of imports from `start` to the first file of `stack`, or null when there is none. */
function chainTo(start: string, stack: Stack, graph: ReadonlyMap<string, readonly string[]>): string[] | null {
  const cameFrom = new Map<string, string | null>([[start, null]]);
  const queue = [start];
  while (queue.length > 0) {
    const file = queue.shift()!;
    if (stackOf(file) === stack) {
      const chain: string[] = [];
      for (let at: string | null = file; at !== null; at = cameFrom.get(at)!) chain.unshift(at);
      return chain;
    }
    for (const next of graph.get(file) ?? []) {
      if (cameFrom.has(next)) continue;
      cameFrom.set(next, file);
      queue.push(next);
    }
  }
  return null;
}

function stackFaults(graph: ReadonlyMap<string, readonly string[]>): string[] {
  const faults: string[] = [];
  for (const [path, targets] of graph) {
    const used = new Set<Stack>();
    const own = stackOf(path);
    if (own) used.add(own);
    for (const target of targets) {
      const stack = stackOf(target);
      if (stack) used.add(stack);
    }
    if (used.size > 1) {
      faults.push(`${path} uses both the demo and the store data stack`);
      continue;
    }
    const [stack] = used;
    if (!stack) continue;
    const chain = chainTo(path, OTHER[stack], graph);
    if (chain) faults.push(`${path} uses the ${stack} data stack but reaches the ${OTHER[stack]} one: ${chain.join(" -> ")}`);
  }
  return faults;
}

/** Every cycle of imports, each as its files in order (Tarjan's strongly connected components). */
function cycleFaults(graph: ReadonlyMap<string, readonly string[]>): string[] {
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const onStack = new Set<string>();
  const stack: string[] = [];
  const faults: string[] = [];

  const visit = (file: string) => {
    index.set(file, index.size);
    low.set(file, index.get(file)!);
    stack.push(file);
    onStack.add(file);
    for (const next of graph.get(file) ?? []) {
      if (!index.has(next)) {
        visit(next);
        low.set(file, Math.min(low.get(file)!, low.get(next)!));
      } else if (onStack.has(next)) {
        low.set(file, Math.min(low.get(file)!, index.get(next)!));
      }
    }
    if (low.get(file) !== index.get(file)) return;
    const component: string[] = [];
    let member: string;
    do {
      member = stack.pop()!;
      onStack.delete(member);
      component.unshift(member);
    } while (member !== file);
    if (component.length > 1 || graph.get(file)?.includes(file)) {
      faults.push(`import cycle: ${component.sort().join(", ")}`);
    }
  };

  for (const file of graph.keys()) if (!index.has(file)) visit(file);
  return faults;
}

/** Every import among `files` (path -> source text) that breaks a rule; empty when all keep to them. */
export function importFaults(files: ReadonlyMap<string, string>): string[] {
  const { graph, unresolved } = importGraph(files);
  return [...unresolved, ...roomFaults(graph), ...stackFaults(graph), ...cycleFaults(graph)];
}
