"""A phone-sized headless chromium (Debian's, through its driver) for the web remote's tests."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def open_phone_browser(profile_folder):
    """A driver of a 360 x 800 phone screen whose profile lives in profile_folder."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=360,800",
                     "--user-data-dir=" + os.path.join(profile_folder, "chromium")):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A phone's screen, whatever the smallest window the browser itself allows.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 360, "height": 800, "deviceScaleFactor": 2, "mobile": True})
    return driver
