#!/usr/bin/python3
"""The web remote in a real browser against `veltra serve` and the emulator, on loopback.

A phone-sized headless chromium opens the page with the access code, moves the master volume,
recalls a preset and sees a change made elsewhere arrive; the emulator's frame log shows the
bytes the window would send. Exit status 0 when all of it held.
    web_remote.py BIN_DIR [SCREENSHOT.png]
"""
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from phone_browser import open_phone_browser
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

BIN = sys.argv[1]
SCREENSHOT = sys.argv[2] if len(sys.argv) > 2 else None
failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    if not condition:
        failures.append(what)


def wait_until(predicate, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


work = tempfile.mkdtemp(prefix="web-remote-")
runtime = os.path.join(work, "runtime")
os.mkdir(runtime, 0o700)
env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(work, "config"),
           VELTRA_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
amp_socket = os.path.join(runtime, "amp.sock")
emulator_log = os.path.join(work, "emulator.log")
processes = []
driver = None

try:
    with open(emulator_log, "w") as log:
        processes.append(subprocess.Popen(
            [os.path.join(BIN, "veltra-amp-emulator"), "--socket", amp_socket, "--flash",
             os.path.join(work, "flash.bin"), "--verbose"], stdout=log, env=env))
    if not wait_until(lambda: os.path.exists(amp_socket)):
        sys.exit("the emulator did not start")

    def received(payload_hex):
        with open(emulator_log) as f:
            return any(line.startswith("<- ") and payload_hex in line for line in f)

    port = free_port()
    serve = subprocess.Popen(
        [os.path.join(BIN, "veltra"), "serve", "--device", amp_socket, "--listen",
         "127.0.0.1:%d" % port], stdout=subprocess.PIPE, text=True, env=env)
    processes.append(serve)
    first = serve.stdout.readline()
    if not first.startswith("serving"):
        sys.exit("veltra serve did not start: " + first)
    with open(os.path.join(work, "config", "veltra", "remote-access-code")) as f:
        code = f.read().strip()
    base = "http://127.0.0.1:%d/" % port

    driver = open_phone_browser(work)
    driver.get(base + "#code=" + code)
    link = driver.find_element(By.ID, "link")
    check(WebDriverWait(driver, 15).until(lambda d: link.text == "Amplifier connected"),
          "the page shows the link state")
    check("code=" not in driver.current_url, "the code is taken out of the address bar")

    # The master volume, one step up by keyboard, as a phone's screen reader would move it.
    master = driver.find_element(By.ID, "master")
    WebDriverWait(driver, 5).until(lambda d: master.get_attribute("value") not in (None, ""))
    before = int(master.get_attribute("value"))
    master.send_keys(Keys.ARROW_LEFT if before == 80 else Keys.ARROW_RIGHT)
    after = before - 1 if before == 80 else before + 1
    check(wait_until(lambda: received("01 28 FF %02X" % after)),
          "the amplifier got the master volume %d the window would send (01 28 FF %02X)"
          % (after, after))

    # A preset recalled from the page.
    Select(driver.find_element(By.ID, "preset")).select_by_value("2")
    driver.find_element(By.ID, "recall").click()
    check(wait_until(lambda: received("01 29 02")), "the amplifier got the recall of preset 2")
    said = driver.find_element(By.ID, "said")
    check(WebDriverWait(driver, 15).until(lambda d: "Preset 2 recalled" in said.text),
          "the page says the preset was recalled")
    current = driver.find_element(By.ID, "current-preset")
    check(WebDriverWait(driver, 5).until(lambda d: current.text.startswith("2 ")),
          "the page shows preset 2 as current")

    # A change made elsewhere shows on the page.
    request = urllib.request.Request(
        base + "api/v1/amplifiers/1/values", method="PATCH",
        data=json.dumps({"ch1.volume": 42}).encode(),
        headers={"Authorization": "Bearer " + code, "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        check(reply.status == 200, "a PATCH from another client is taken")
    shown = driver.find_element(By.CSS_SELECTOR, 'output[data-shows="ch1.volume"]')
    check(WebDriverWait(driver, 5).until(lambda d: shown.text == "42"),
          "the page shows the other client's change")

    # Touch targets of at least 44 px and a name for every control.
    small = driver.execute_script("""
        const small = [];
        for (const e of document.querySelectorAll('button, select, input, output')) {
            if (e.offsetParent === null) continue;
            const target = e.type === 'checkbox' || e.type === 'radio' ? e.closest('label') : e;
            const r = target.getBoundingClientRect();
            if (r.height < 44 || r.width < 44) small.push(e.id || e.outerHTML.slice(0, 60));
        }
        return small;""")
    check(small == [], "every touch target is 44 px or more (too small: %s)" % small)
    unnamed = driver.execute_script("""
        const unnamed = [];
        for (const e of document.querySelectorAll('button, select, input')) {
            const named = e.labels && e.labels.length || e.getAttribute('aria-label')
                || (e.tagName === 'BUTTON' && e.textContent.trim());
            if (!named) unnamed.push(e.id || e.outerHTML.slice(0, 60));
        }
        return unnamed;""")
    check(unnamed == [], "every control has a name (unnamed: %s)" % unnamed)
    width = driver.execute_script("return [document.documentElement.scrollWidth, innerWidth]")
    check(width[0] <= width[1] == 360,
          "nothing is wider than a 360 px phone (%d px in %d)" % tuple(width))
    if SCREENSHOT:
        # The whole page at once, for a person to look at.
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 360, "height": height, "deviceScaleFactor": 1,
                                "mobile": True})
        driver.save_screenshot(SCREENSHOT)
finally:
    if driver:
        driver.quit()
    for p in reversed(processes):
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
    shutil.rmtree(work, ignore_errors=True)

sys.exit(1 if failures else 0)
