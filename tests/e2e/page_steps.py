#!/usr/bin/python3
"""Steps on the web remote of a running service, as a user on a phone takes them.

Opens ADDRESS (http(s)://HOST:PORT/#code=CODE) in a phone-sized headless chromium, moves the
recalls preset 2, then moves the master volume one step by keyboard. Prints the master volume
it set. Exit status 0 when every step held.
    page_steps.py ADDRESS
"""
import shutil
import sys
import tempfile
import time

from phone_browser import open_phone_browser
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

work = tempfile.mkdtemp(prefix="page-steps-")
driver = None
try:
    driver = open_phone_browser(work)
    driver.get(sys.argv[1])
    link = driver.find_element(By.ID, "link")
    WebDriverWait(driver, 15).until(lambda d: link.text == "Amplifier connected")
    Select(driver.find_element(By.ID, "preset")).select_by_value("2")
    driver.find_element(By.ID, "recall").click()
    said = driver.find_element(By.ID, "said")
    WebDriverWait(driver, 15).until(lambda d: "Preset 2 recalled" in said.text)
    # The recalled values arrive as events around the answer: let them land.
    time.sleep(0.5)
    master = driver.find_element(By.ID, "master")
    before = int(master.get_attribute("value"))
    master.send_keys(Keys.ARROW_LEFT if before == 80 else Keys.ARROW_RIGHT)
    after = before - 1 if before == 80 else before + 1
    shown = driver.find_element(By.CSS_SELECTOR, 'output[data-shows="master"]')
    WebDriverWait(driver, 5).until(lambda d: shown.text == str(after))
    print(after, flush=True)
finally:
    if driver:
        driver.quit()
    shutil.rmtree(work, ignore_errors=True)
