#!/usr/bin/python3
"""Drives the editor's phone page in headless Chromium at phone size, as a
musician would: picks MIX 2, drags the ANLG 1 fader up, taps ANLG 2's MUTE,
then waits until a change made on the device (kx460-vdevctl) shows on the
page. Prints one "ok ..." line per step; exits non-zero at the first failure.

usage: drive_page.py URL VDEVCTL SCREENSHOT
"""
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

url, vdevctl, screenshot = sys.argv[1:4]


def device(*args):
    return subprocess.run([vdevctl, *args], check=True, capture_output=True, text=True).stdout.strip()


def fail(message):
    print("fail", message)
    sys.exit(1)


options = Options()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
             "--window-size=390,844", "--force-device-scale-factor=1"):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
# A phone's screen: 390 x 844 CSS pixels, touch.
driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                       {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
wait = WebDriverWait(driver, 15)
try:
    driver.get(url)
    wait.until(lambda d: d.find_element(By.ID, "link").text == "live")
    print("ok live")

    driver.find_element(By.XPATH, "//nav[@id='mixes']/button[text()='MIX 2']").click()
    wait.until(lambda d: d.find_element(By.XPATH, "//nav/button[@aria-selected='true']").text == "MIX 2")

    before = int(device("get", "17", "0"))
    fader = driver.find_element(By.CSS_SELECTOR, "[aria-label='ANLG 1 fader']")
    # Drag the thumb a good way up: the fader's value rises.
    ActionChains(driver).click_and_hold(fader).move_by_offset(0, -80).pause(0.2).release().perform()
    deadline = time.time() + 10
    while int(device("get", "17", "0")) == before and time.time() < deadline:
        time.sleep(0.1)
    after = int(device("get", "17", "0"))
    if after == before:
        fail("dragging the ANLG 1 fader changed nothing on the device (%d)" % before)
    print("ok fader", before, after)

    driver.find_element(By.CSS_SELECTOR, "[aria-label='ANLG 2 mute']").click()
    deadline = time.time() + 10
    while device("get", "12", "1") != "0" and time.time() < deadline:
        time.sleep(0.1)
    if device("get", "12", "1") != "0":
        fail("tapping ANLG 2 mute did not mute it in mix 2")
    wait.until(lambda d: d.find_element(By.CSS_SELECTOR, "[aria-label='ANLG 2 mute']")
               .get_attribute("aria-pressed") == "true")
    print("ok mute")

    # A change on the device shows on the page.
    device("set", "17", "3", "103")
    anlg4 = "[aria-label='ANLG 4 strip'] .value"
    wait.until(lambda d: d.find_element(By.CSS_SELECTOR, anlg4).text == "0.00")
    print("ok follows", driver.find_element(By.CSS_SELECTOR, anlg4).text)
    driver.save_screenshot(screenshot)
    print("ok screenshot", screenshot)
finally:
    driver.quit()
