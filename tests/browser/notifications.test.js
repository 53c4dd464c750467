// The page shows only the texts and links of notifications.

import assert from "node:assert/strict";
import { test } from "node:test";

import { assertQuiet, shows, until } from "./support/browser.js";
import { device } from "./support/server.js";
import { suite } from "./support/suite.js";

const { serve, visit } = suite();

const CHANNEL = "zelt.ans.notifications";

/** Notifications with these texts: a message id without a translation is shown unchanged. */
function withTexts(...texts) {
    const document = device("default");
    document.msgbus[CHANNEL] = texts.map((textId, i) => ({
        id: `test${i}`,
        category: "test",
        severity: "alert",
        titleId: `<i>title ${i}</i>`,
        labelId: "<u>label</u>",
        textId,
    }));
    return document;
}

function links(page) {
    return page
        .locator("#notifications a")
        .evaluateAll((nodes) =>
            nodes.map((node) => [
                node.textContent,
                node.getAttribute("href"),
                node.getAttributeNames().sort().join(" "),
            ]),
        );
}

test("each notification has its severity, its title, its text and its link", async (t) => {
    const page = await visit(t, await serve(t));
    await shows(page, "#notifications [data-id=smsReceived]", /Info/);
    await shows(
        page,
        "#notifications [data-id=smsReceived] .text",
        "Unread messages: 3. View messages.",
    );
    await shows(page, "#notifications [data-id=softwareUpdate]", /Warning/);
    assert.deepEqual(await links(page), [
        ["Install now.", "/about/update", "href"],
        ["View messages.", "/messages", "href"],
    ]);
    // If the text does not mention the link that follows it, the two are separated.
    await shows(
        page,
        "#notifications [data-id=softwareUpdate] .text",
        "battery life. Install now. You",
    );
    await assertQuiet(page);
});

test("a new notification appears and is announced, one that has ended disappears", async (t) => {
    const server = await serve(t);
    const page = await visit(t, server);
    const document = server.document();
    document.msgbus[CHANNEL].push({
        id: "data90",
        category: "data",
        severity: "critical",
        titleId: "Almost used up",
        textId: "x",
    });
    server.write(document);
    await shows(page, "#notifications [data-id=data90]", /Critical[^]*Almost used up/);
    await until(
        page,
        () =>
            document.querySelector("[role=status]").textContent === "There is a new notification.",
    );
    document.msgbus[CHANNEL] = [];
    server.write(document);
    await shows(page, "#notifications", "The hotspot reports no notifications.");
});

test("the most urgent ones come first, those of one severity in the device's order", async (t) => {
    const document = device("default");
    const severities = ["info", "odd", "warning", "critical", "alert", "info", "critical"];
    document.msgbus[CHANNEL] = severities.map((severity, i) => ({
        id: `${i}`,
        severity: severity === "odd" ? 9 : severity,
    }));
    const page = await visit(t, await serve(t, document));
    const order = await page
        .locator(".notification")
        .evaluateAll((nodes) => nodes.map((node) => node.dataset.id));
    assert.deepEqual(order, ["3", "6", "4", "2", "0", "5", "1"]);
});

test("the list is shown even if the status says that it is empty", async (t) => {
    const page = await visit(t, await serve(t), { answered: false });
    await page.route("**/srv/status", async (route) => {
        const response = await route.fetch();
        const answer = await response.json();
        answer.statusData.statusBarNotificationFlag = "0";
        await route.fulfill({ response, json: answer });
    });
    await page.reload();
    await shows(page, "#notifications [data-id=smsReceived]", "New message");
});

test("if the list cannot be read, the page does not say that all is well", async (t) => {
    const document = device("default");
    document.msgbus[CHANNEL] = { error: 5 };
    const page = await visit(t, await serve(t, document));
    await shows(page, "#notifications .empty", /^The hotspot reports no notifications\.$/);
});

test("nothing in a text runs, is loaded or becomes part of the page", async (t) => {
    const server = await serve(
        t,
        withTexts(
            '<script>hacked=1</script>Hello <img src="//evil.example/x" onerror="hacked=2"><b onclick="hacked=3">bold</b>',
            '<svg onload="hacked=4"><script>hacked=5</script></svg><iframe srcdoc="<script>parent.hacked=6</script>"></iframe>after',
            '<form action="//evil.example"><input autofocus onfocus="hacked=7"><button>press</button></form>',
            '<style>body{display:none}</style><link rel="stylesheet" href="//evil.example/x"><base href="//evil.example/">end',
            "<math><mtext><table><mglyph><style><img src=x onerror=hacked=8></style></mglyph></table></mtext></math>tail",
            "1 &lt; 2 &amp; 3<!-- comment --><template><img src=x onerror=hacked=9></template>",
        ),
    );
    const page = await visit(t, server, { answered: false });
    const asked = [];
    page.on("request", (request) => asked.push(request.url()));
    await shows(page, "#notifications [data-id=test0] .text", /^Hello bold$/);
    await shows(page, "#notifications [data-id=test1] .text", /^after$/);
    await shows(page, "#notifications [data-id=test2] .text", /^press$/);
    await shows(page, "#notifications [data-id=test3] .text", /^end$/);
    await shows(page, "#notifications [data-id=test4] .text", /tail$/);
    await shows(page, "#notifications [data-id=test5] .text", /^1 < 2 & 3$/);
    await shows(page, "#notifications [data-id=test0] h3", "<i>title 0</i>");
    await shows(page, "#notifications [data-id=test0] .kind", "<u>label</u>");
    await page.locator("#notifications .text").first().click();
    const names = await page
        .locator("#notifications .text *")
        .evaluateAll((nodes) => nodes.map((node) => node.tagName));
    assert.deepEqual(names, []);
    assert.equal(await page.evaluate(() => globalThis.hacked), undefined);
    assert.deepEqual(
        asked.filter((url) => !url.startsWith(`${server.origin}/`)),
        [],
    );
    await assertQuiet(page);
});

test("only harmless addresses become links", async (t) => {
    const server = await serve(
        t,
        withTexts(
            '<a href="javascript:hacked=1">a</a> <a href=" JaVa\tScript:hacked=2">b</a> <a href="data:text/html,hi">c</a>',
            '<a href="vbscript:x">d</a> <a href="file:///etc/passwd">e</a> <a href="blob:x">f</a> <a>g</a> <a href="http://">h</a>',
            '<a href="/srv/disconnect">i</a> <a href="/%73rv/connect">j</a> <a href="//127.0.0.1:{port}/srv/connect">k</a>',
            '<a href="http://user:word@example.com/">l</a> <a href="/x/../srv/connect">m</a> <a href="srv/connect">n</a>',
            '<a href="/.//127.0.0.1:{port}/srv/disconnect">o</a> <a href="/.//evil.example/x">p</a>',
            '<a href="/pages?a=1#b" onclick="hacked=3" target="_top" style="position:fixed">own</a>',
            '<a href="https://example.com/x" onclick="hacked=4"><b>other</b></a> <a href="//example.com/y">third</a>',
            'Look: <a href="/q?a=1&amp;b=2">here</a> &amp; <A HREF=/there>there</A>, 1 < 2, <a href="unfinished',
        ),
    );
    const document = server.document();
    const list = document.msgbus[CHANNEL];
    for (const message of list) {
        message.textId = message.textId.replace("{port}", server.port);
    }
    server.write(document);
    const page = await visit(t, server);
    await shows(page, "#notifications [data-id=test2] .text", /^i j k$/);
    await shows(page, "#notifications [data-id=test4] .text", /^o p$/);
    await shows(page, "#notifications [data-id=test0] .text", /^a b c$/);
    await shows(page, "#notifications [data-id=test1] .text", /^d e f g h$/);
    await shows(
        page,
        "#notifications [data-id=test7] .text",
        /^Look: here & there, 1 < 2, <a href="unfinished$/,
    );
    assert.deepEqual(await links(page), [
        ["own", "/pages?a=1#b", "href"],
        ["other", "https://example.com/x", "href rel target"],
        ["third", "http://example.com/y", "href rel target"],
        ["here", "/q?a=1&b=2", "href"],
        ["there", "/there", "href"],
    ]);
    assert.equal(await page.evaluate(() => globalThis.hacked), undefined);
    await assertQuiet(page);
});

test("the characters of an address are not changed", async (t) => {
    const query = "id=1&region=eu&copy=2&notify=1";
    const page = await visit(
        t,
        await serve(
            t,
            withTexts(
                `<a href="https://pay.example/?${query}">a</a>`,
                `<a href='/b?${query.replaceAll("&", "&amp;")}'>b</a> <a href=/c?${query}>c</a>`,
                "<a href='/d?x=\"y\"&#38;z=&copy;'>d</a> &copy 1",
            ),
        ),
    );
    await shows(page, "#notifications [data-id=test2] .text", /^d © 1$/);
    assert.deepEqual(
        (await links(page)).map(([text, address]) => [text, address]),
        [
            ["a", `https://pay.example/?${query}`],
            ["b", `/b?${query}`],
            ["c", `/c?${query}`],
            ["d", "/d?x=%22y%22&z=%C2%A9"],
        ],
    );
    await assertQuiet(page);
});
