#!/usr/bin/python3
"""The seventeenth phone page: with sixteen pages connected, another page says
that the editor is full, shows no strips (no value the device did not
confirm), and goes live by itself soon after one of the sixteen closes.
Prints one "ok ..." line per step; exits non-zero at the first failure.

usage: full_house.py URL SCREENSHOT
"""
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import fail

url, screenshot = sys.argv[1:3]

driver = browser.start()
wait = WebDriverWait(driver, 15)
try:
    driver.get(url)
    browser.wait_live(driver)
    first = driver.current_window_handle
    # Fifteen more sockets from this page: sixteen clients in all.
    driver.execute_script(
        """window.held = [];
           window.heldLive = 0;
           for (let i = 0; i < 15; ++i) {
             const ws = new WebSocket(`ws://${location.host}/ws${location.search}`);
             ws.onmessage = (e) => { if (JSON.parse(e.data).type === 'state') ++window.heldLive; };
             window.held.push(ws);
           }""")
    wait.until(lambda d: d.execute_script("return window.heldLive") == 15)
    print("ok sixteen pages")

    driver.switch_to.new_window("tab")
    browser.phone(driver)
    driver.get(url)
    wait.until(lambda d: "already serves 16" in d.find_element(By.ID, "notice").text)
    time.sleep(1.5)
    strips = driver.find_elements(By.CSS_SELECTOR, ".strip")
    if strips:
        fail("the refused page shows %d strips of values it never got" % len(strips))
    if driver.find_element(By.ID, "link").text == "live":
        fail("the refused page says it is live")
    print("ok told:", driver.find_element(By.ID, "notice").text)
    driver.save_screenshot(screenshot)

    driver.switch_to.window(first)
    driver.execute_script("window.held.pop().close()")
    freed = time.time()
    driver.switch_to.window(driver.window_handles[-1])
    WebDriverWait(driver, 5).until(lambda d: d.find_element(By.ID, "link").text == "live")
    if driver.find_element(By.ID, "notice").is_displayed():
        fail("the notice stays after the page went live")
    if not driver.find_elements(By.CSS_SELECTOR, ".strip"):
        fail("the page went live without its strips")
    print("ok live again after %.1f s" % (time.time() - freed))
finally:
    browser.stop(driver)
