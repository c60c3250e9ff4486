// SPDX-License-Identifier: MIT
//
// A static server for the page's folder on 127.0.0.1, as a web host would serve it: a
// pre-compressed copy (FILE.br, else FILE.gz) with its Content-Encoding to browsers that accept
// it, the file itself otherwise, and nothing outside the folder.
//   node serve.mjs FOLDER [PORT]     (port 0, the default, takes a free one; the URL is printed)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

async function isFile(path) {
    try {
        return (await stat(path)).isFile();
    } catch {
        return false;
    }
}

// Resolves to { server, url, requests }; requests counts the files served, by path.
export async function serveFolder(folder, port = 0) {
    const root = normalize(folder + sep);
    const requests = new Map();
    const server = createServer(async (request, response) => {
        try {
            let path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
            if (path.endsWith('/'))
                path += 'index.html';
            const file = normalize(join(root, path));
            if (!file.startsWith(root) || !(await isFile(file))) {
                response.writeHead(404).end();
                return;
            }
            requests.set(path, (requests.get(path) ?? 0) + 1);
            const headers = {
                'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
                Vary: 'Accept-Encoding',
            };
            const accepted = request.headers['accept-encoding'] ?? '';
            let encoding = null;
            for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
                if (new RegExp(`\\b${name}\\b`).test(accepted) && await isFile(file + suffix)) {
                    encoding = { name, suffix };
                    break;
                }
            }
            if (encoding)
                headers['Content-Encoding'] = encoding.name;
            const body = await readFile(encoding ? file + encoding.suffix : file);
            headers['Content-Length'] = body.length;
            response.writeHead(200, headers);
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch (error) {
            response.writeHead(500).end(String(error));
        }
    });
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    return { server, url: `http://127.0.0.1:${server.address().port}/`, requests };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const { url } = await serveFolder(process.argv[2] ?? '.', Number(process.argv[3] ?? 0));
    console.log(url);
}
