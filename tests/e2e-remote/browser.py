"""Headless Chromium for the phone-page tests: a phone's screen (390 x 844
CSS pixels, touch), a fresh profile, no background traffic, and the sandbox
off only when running as root (Chromium will not start as root with it)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service


def chromium():
    return os.environ.get("KX_CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"


def start(width=390, height=844):
    profile = tempfile.mkdtemp(prefix="kx460-chromium-")
    options = Options()
    options.binary_location = chromium()
    flags = ["--headless=new", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-dev-shm-usage", "--user-data-dir=" + profile,
             "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    for flag in flags:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    driver.kx_profile = profile
    phone(driver, width, height)
    return driver


def phone(driver, width=390, height=844):
    """The current tab as a phone's screen, with touch."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def stop(driver):
    try:
        driver.quit()
    finally:
        shutil.rmtree(driver.kx_profile, ignore_errors=True)


def device(vdevctl, *args):
    return subprocess.run([vdevctl, *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def fail(message):
    print("fail", message)
    sys.exit(1)


def until(check, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if check():
            return True
        time.sleep(0.1)
    return check()


def wait_live(driver, seconds=15):
    """Waits until the page says it is live; fails with what it says instead."""
    def live():
        return driver.execute_script("return document.getElementById('link').textContent") == "live"
    if not until(live, seconds):
        fail("the page is not live: link %r, notice %r" % (
            driver.execute_script("return document.getElementById('link').textContent"),
            driver.execute_script("return document.getElementById('notice').textContent")))
