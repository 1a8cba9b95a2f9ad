#!/usr/bin/python3
"""Drives the editor's phone page in headless Chromium at phone size, as a
musician would: picks MIX 2; taps a fader's track (nothing moves), swipes
sideways from a track (the strips scroll, the fader stays), drags a fader by
its handle and another on its track past the threshold (both move, the second
by the distance dragged, not to the finger); drags ANLG 1 with the mouse, taps
ANLG 2's MUTE, then waits until a change made on the device (kx460-vdevctl)
shows on the page. Prints one "ok ..." line per step; exits non-zero at the
first failure.

usage: drive_page.py URL VDEVCTL SCREENSHOT
"""
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import fail, until

url, vdevctl, screenshot = sys.argv[1:4]


def device(*args):
    return browser.device(vdevctl, *args)


def well(label):
    """The fader well of a strip: its box in CSS pixels and the handle's centre."""
    return driver.execute_script(
        """const input = document.querySelector(`[aria-label='${arguments[0]} fader']`);
           const box = input.parentElement.getBoundingClientRect();
           const track = input.getBoundingClientRect();
           const f = (input.value - input.min) / (input.max - input.min);
           return {left: box.left, top: box.top, width: box.width, height: box.height,
                   handle: track.top + 13 + (1 - f) * (track.height - 26)};""", label)


def touch(*moves):
    for kind, x, y in moves:
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        time.sleep(0.03)


def drag(x, y, dx, dy, steps=12):
    moves = [("touchStart", x, y)]
    moves += [("touchMove", x + dx * i / steps, y + dy * i / steps) for i in range(1, steps + 1)]
    moves.append(("touchEnd", 0, 0))
    touch(*moves)


def settled(channel, seconds=1.0):
    """Mix 2's fader of an input after a pause long enough for any write to land."""
    time.sleep(seconds)
    return int(device("get", "17", channel))


driver = browser.start()
wait = WebDriverWait(driver, 15)
try:
    driver.get(url)
    browser.wait_live(driver)
    print("ok live")

    driver.find_element(By.XPATH, "//nav[@id='mixes']/button[text()='MIX 2']").click()
    wait.until(lambda d: d.find_element(By.XPATH, "//nav/button[@aria-selected='true']").text == "MIX 2")

    # A tap on the track far from the handle: the fader stays where it is.
    device("set", "17", "0", "20")
    wait.until(lambda d: abs(well("ANLG 1")["handle"] - well("ANLG 1")["top"]) > 60)
    box = well("ANLG 1")
    touch(("touchStart", box["left"] + box["width"] / 2, box["top"] + 20), ("touchEnd", 0, 0))
    if settled("0") != 20:
        fail("a tap on ANLG 1's track moved the fader to %d" % settled("0", 0))
    print("ok tap on the track")

    # A sideways swipe that starts on a track scrolls the strips only.
    device("set", "17", "1", "30")
    time.sleep(0.3)
    box = well("ANLG 2")
    drag(box["left"] + box["width"] / 2, box["top"] + 30, -160, 4)
    scrolled = driver.execute_script("return document.getElementById('strips').scrollLeft")
    if scrolled < 40:
        fail("a sideways swipe from ANLG 2's track did not scroll the strips (%d)" % scrolled)
    if settled("1") != 30:
        fail("a sideways swipe moved ANLG 2's fader to %d" % settled("1", 0))
    print("ok swipe scrolls", scrolled)
    driver.execute_script("document.getElementById('strips').scrollLeft = 0")
    time.sleep(0.3)

    # The handle dragged up: the fader rises.
    box = well("ANLG 1")
    drag(box["left"] + box["width"] / 2, box["handle"], 0, -60)
    raised = settled("0")
    if raised <= 20:
        fail("dragging ANLG 1's handle up left it at %d" % raised)
    print("ok handle drag", 20, raised)

    # A drag on the track, away from the handle: once past the threshold it
    # moves the fader by the distance, not to the finger.
    device("set", "17", "2", "10")
    time.sleep(0.3)
    box = well("ANLG 3")
    start_y = box["top"] + 40
    drag(box["left"] + box["width"] / 2, start_y, 0, -40)
    moved = settled("2")
    if not 10 < moved < 60:
        fail("a drag on ANLG 3's track took it from 10 to %d" % moved)
    print("ok track drag", 10, moved)

    # The mouse: press on the fader and drag well up.
    before = int(device("get", "17", "0"))
    fader = driver.find_element(By.CSS_SELECTOR, "[aria-label='ANLG 1 fader']")
    ActionChains(driver).click_and_hold(fader).move_by_offset(0, -20).move_by_offset(0, -60) \
        .pause(0.2).release().perform()
    if not until(lambda: int(device("get", "17", "0")) != before):
        fail("dragging the ANLG 1 fader with the mouse changed nothing on the device (%d)" % before)
    print("ok mouse drag", before, device("get", "17", "0"))

    driver.find_element(By.CSS_SELECTOR, "[aria-label='ANLG 2 mute']").click()
    if not until(lambda: device("get", "12", "1") == "0"):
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
    browser.stop(driver)
