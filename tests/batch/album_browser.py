#!/usr/bin/python3
"""Loads an album page in Debian's headless Chromium and checks what it shows.

album_browser.py URL CAPTIONS_JSON
Loads URL with a fresh profile and no background networking, waits for every
image, and checks that each has a natural width above 0 and that the caption
links read exactly the captions given. Prints one JSON line with what it saw;
exit status 0 when everything matched.
"""
import json
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps"]

WAIT_FOR_IMAGES = """
const done = arguments[arguments.length - 1];
Promise.all([...document.images].map(i => i.complete ? null :
    new Promise(r => { i.onload = r; i.onerror = r; }))).then(() => done());
"""


def main():
    url, captions = sys.argv[1], json.loads(sys.argv[2])
    with tempfile.TemporaryDirectory() as profile:
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        for flag in FLAGS + ["--user-data-dir=" + profile]:
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.set_script_timeout(20)
            driver.get(url)
            driver.execute_async_script(WAIT_FOR_IMAGES)
            widths = driver.execute_script("return [...document.images].map(i => i.naturalWidth)")
            seen = driver.execute_script(
                "return [...document.querySelectorAll('font[size=\"2\"] > a')].map(a => a.textContent)")
            title = driver.title
        finally:
            driver.quit()
    ok = bool(widths) and all(w > 0 for w in widths) and seen == captions
    print(json.dumps({"widths": widths, "captions": seen, "title": title}, ensure_ascii=False))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
