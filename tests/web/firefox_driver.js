// Drives Debian's Firefox for the page's tests, over WebDriver BiDi through puppeteer-core,
// since Debian ships no geckodriver. One request a line on standard input, one answer a line
// on standard output, both JSON: {"op": ..., "args": [...]} gives {"value": ...} or
// {"error": ...}. Only text is typed from here: keys sent over BiDi never activate a focused
// button, so the tests press named keys on the X server instead.
// Usage: node firefox_driver.js FIREFOX WIDTH HEIGHT
'use strict';
const readline = require('readline');
const puppeteer = require('puppeteer-core');

const [executablePath, width, height] = process.argv.slice(2);
const messages = [];
let page;

const operations = {
  async open(url) {
    await page.goto(url);
  },
  // A function body and its arguments, run in the page; a promise is awaited.
  async js(body, args) {
    return page.evaluate(`(function () {${body}\n}).apply(null, ${JSON.stringify(args)})`);
  },
  // Text typed into the focused element; named keys go through the X server instead.
  async type(text) {
    await page.keyboard.type(text);
  },
  // A script that runs in every page before the page's own.
  async preload(source) {
    await page.evaluateOnNewDocument(source);
  },
  async click(selector) {
    await page.click(selector);
  },
  async size(innerWidth, innerHeight) {
    await page.setViewport({ width: innerWidth, height: innerHeight });
  },
  async screenshot(selector, path) {
    await (await page.$(selector)).screenshot({ path });
  },
  async console() {
    return messages.splice(0);
  },
};

async function main() {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath, headless: false,
    args: [`--width=${width}`, `--height=${height}`],
    // A script that never answers fails its check rather than the whole run.
    protocolTimeout: 30000,
  });
  page = (await browser.pages())[0];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`error: ${error.message}`));
  const answer = (reply) => process.stdout.write(JSON.stringify(reply) + '\n');
  answer({ value: 'ready' });
  for await (const line of readline.createInterface({ input: process.stdin })) {
    const { op, args } = JSON.parse(line);
    if (op === 'quit') break;
    try {
      answer({ value: (await operations[op](...args)) ?? null });
    } catch (error) {
      answer({ error: String(error && error.message || error) });
    }
  }
  await browser.close();
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ error: String(error && error.stack || error) }) + '\n');
  process.exit(1);
});
