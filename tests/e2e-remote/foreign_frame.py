#!/usr/bin/python3
"""A page of another origin (this computer, another port) tries the editor's
page socket three ways: from a sandboxed frame (Origin "null"), from a
sandboxed frame that even knows the token, and from the page itself with the
token. Each socket that opens asks for ANLG 1's fader in mix 1 at its lowest
and mix 1's master off. Prints "result NAME WHAT" per attempt and
"ok refused" when none got in; exits non-zero otherwise.

usage: foreign_frame.py PAGE_URL_WITH_TOKEN
"""
import http.server
import json
import socketserver
import sys
import threading
import urllib.parse

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import fail

page = urllib.parse.urlsplit(sys.argv[1])
token = urllib.parse.parse_qs(page.query)["token"][0]
target = "ws://%s/ws" % page.netloc

PROBE = """
function probe(name, url) {
  const report = (result) => parent.postMessage({name, result}, '*');
  let ws;
  try { ws = new WebSocket(url); } catch (e) { report('threw'); return; }
  ws.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.type !== 'state') return;
    ws.send(JSON.stringify({type: 'set', address: '/mix/1/input/ANLG1/fader', value: 0}));
    ws.send(JSON.stringify({type: 'set', address: '/mix/1/master/mute', value: 1}));
    report('got the state');
  };
  ws.onclose = () => report('closed');
}
"""


def frame(name, url):
    script = "<script>%s probe(%s, %s);</script>" % (PROBE, json.dumps(name), json.dumps(url))
    return '<iframe sandbox="allow-scripts" srcdoc="%s"></iframe>' % (
        script.replace("&", "&amp;").replace('"', "&quot;"))


ATTACK = """<!DOCTYPE html><html><body><pre id="out">{}</pre>
<script>
const results = {};
addEventListener('message', (event) => {
  if (!(event.data.name in results)) results[event.data.name] = event.data.result;
  document.getElementById('out').textContent = JSON.stringify(results);
});
</script>
%s
%s
<script>%s probe('page with the token', %s);</script>
</body></html>""" % (frame("sandboxed frame", target),
                     frame("sandboxed frame with the token", target + "?token=" + token),
                     PROBE.replace("parent.postMessage", "window.postMessage"),
                     json.dumps(target + "?token=" + token))


class Attack(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = ATTACK.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = socketserver.TCPServer(("127.0.0.1", 0), Attack)
threading.Thread(target=server.serve_forever, daemon=True).start()
driver = browser.start()
try:
    driver.get("http://127.0.0.1:%d/" % server.server_address[1])
    names = ("sandboxed frame", "sandboxed frame with the token", "page with the token")
    WebDriverWait(driver, 15).until(
        lambda d: len(json.loads(d.find_element(By.ID, "out").text)) == len(names))
    results = json.loads(driver.find_element(By.ID, "out").text)
    for name in names:
        print("result", name, results[name])
    if any(result != "closed" for result in results.values()):
        fail("a page of another origin got in")
    print("ok refused")
finally:
    browser.stop(driver)
    server.shutdown()
