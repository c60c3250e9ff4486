// SPDX-License-Identifier: MIT
//
// A static server for the page's folder on 127.0.0.1, as a web host would serve it: a
// pre-compressed copy (FILE.br, else FILE.gz) with its Content-Encoding to browsers that accept
// it, the file itself otherwise, an ETag and 304 for a copy the browser already has (nginx and
// Apache do the same), and nothing outside the folder.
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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A slow line shared by every response, as one connection to the Internet is: each request waits
// latencyMs before its headers, then the bodies go out in chunks through one queue at
// bitsPerSecond.
function lineSender({ bitsPerSecond, latencyMs }) {
    const chunkBytes = 16384;
    let free = 0;
    return async (response, status, headers, body) => {
        await sleep(latencyMs);
        response.writeHead(status, headers);
        for (let offset = 0; offset < body.length && !response.destroyed; offset += chunkBytes) {
            const chunk = body.subarray(offset, offset + chunkBytes);
            const start = Math.max(performance.now(), free);
            free = start + chunk.length * 8 * 1000 / bitsPerSecond;
            await sleep(free - performance.now());
            response.write(chunk);
        }
        response.end();
    };
}

// Resolves to { server, url, requests, sent }; requests counts the files asked for, by path,
// sent.files the bodies sent (not a 304), by path, and sent.bytes their bytes. line, if given
// ({ bitsPerSecond, latencyMs }), slows every response down to that line.
export async function serveFolder(folder, port = 0, line = null) {
    const root = normalize(folder + sep);
    const requests = new Map();
    const sent = { bytes: 0, files: new Map() };
    const send = line ? lineSender(line)
        : async (response, status, headers, body) => response.writeHead(status, headers).end(body);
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
            const bodyFile = encoding ? file + encoding.suffix : file;
            const { size, mtimeMs } = await stat(bodyFile);
            headers.ETag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}"`;
            if (request.headers['if-none-match'] === headers.ETag) {
                await send(response, 304, headers, Buffer.alloc(0));
                return;
            }
            const body = await readFile(bodyFile);
            headers['Content-Length'] = body.length;
            if (request.method === 'HEAD') {
                response.writeHead(200, headers).end();
                return;
            }
            sent.bytes += body.length;
            sent.files.set(path, (sent.files.get(path) ?? 0) + 1);
            await send(response, 200, headers, body);
        } catch (error) {
            if (!response.headersSent)
                response.writeHead(500);
            response.end(String(error));
        }
    });
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    return { server, url: `http://127.0.0.1:${server.address().port}/`, requests, sent };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const { url } = await serveFolder(process.argv[2] ?? '.', Number(process.argv[3] ?? 0));
    console.log(url);
}
