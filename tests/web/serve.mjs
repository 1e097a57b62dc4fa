// A static server for the built page on 127.0.0.1 (any free port), for the browser checks and
// the profiler: files under `root` only, 404 for anything else.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
                ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
                ".data": "application/octet-stream" };

/// Serves the folder; resolves to { server, base } with base the page's URL ending in "/".
export async function servePage(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(root, rel.endsWith("/") ? rel + "index.html" : rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}
