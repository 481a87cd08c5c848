"""A headless LibreOffice for the template tests, reached through its UNO bridge: started
with a profile of its own in a temporary folder, in the C locale, and killed after a fixed
time so that a test can never hang. Without LibreOffice or its Python bridge a test skips
(status 77), and fails when CI is set."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

NAME = os.path.splitext(os.path.basename(sys.argv[0]))[0]


def fail(message):
    print(NAME + ": " + message, file=sys.stderr)
    sys.exit(1)


def skip(message):
    if os.environ.get("CI"):
        fail(message + " (CI is set: the test must run)")
    print(NAME + ": skipped: " + message, file=sys.stderr)
    sys.exit(77)


try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    skip("no Python bridge to LibreOffice (python3-uno)")


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name, p.Value = name, value
        result.append(p)
    return tuple(result)


class Office:
    """A headless LibreOffice with a private profile, reached through a named pipe."""

    def __init__(self, work):
        self.process = None
        soffice = shutil.which("soffice") or shutil.which("libreoffice")
        if soffice is None:
            skip("no LibreOffice (libreoffice-calc-nogui)")
        pipe = "fiche_lo_%d" % os.getpid()
        profile = uno.systemPathToFileUrl(os.path.join(work, "profile"))
        self.process = subprocess.Popen(
            [soffice, "-env:UserInstallation=" + profile, "--headless", "--invisible", "--nologo",
             "--norestore", "--nodefault", "--nolockcheck", "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            # The C locale: a decimal point, whatever the developer's own locale says.
            env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE=""))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        started = time.monotonic()
        while True:
            try:
                self.context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if self.process.poll() is not None or time.monotonic() - started > 90:
                    fail("LibreOffice did not start")
                time.sleep(0.5)
        smgr = self.context.ServiceManager
        self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.context)
        self.dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", self.context)

    def open(self, path):
        doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, props(Hidden=True))
        if doc is None:
            fail("LibreOffice could not open " + path)
        return doc

    def type_into(self, doc, sheet, cell, text):
        """Selects the cell and enters the text as typed on its input line."""
        controller = doc.getCurrentController()
        controller.setActiveSheet(doc.Sheets.getByIndex(sheet))
        frame = controller.getFrame()
        self.dispatcher.executeDispatch(frame, ".uno:GoToCell", "", 0, props(ToPoint=cell))
        self.dispatcher.executeDispatch(frame, ".uno:EnterString", "", 0, props(StringName=text))

    def save_xlsx(self, doc, path):
        doc.storeToURL(uno.systemPathToFileUrl(path), props(FilterName="Calc MS Excel 2007 XML", Overwrite=True))

    def save_as_xlsx(self, path, out):
        """Opens the workbook, saves it as `out` in Calc's .xlsx and closes it."""
        doc = self.open(path)
        self.save_xlsx(doc, out)
        doc.close(True)

    def stop(self):
        """Ends LibreOffice; a second call does nothing."""
        if self.process is None:
            return
        try:
            self.desktop.terminate()
        except Exception:  # the office may already be gone; it is killed below either way
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process = None


def run(body, deadline_seconds=240):
    """Calls body(office, work) with a started office and a temporary folder, both gone
    afterwards; the whole process ends with status 1 after the deadline."""
    work = tempfile.mkdtemp(prefix="fiche_lo_")
    office = None

    def time_out():
        print(NAME + ": timed out", file=sys.stderr)
        if office is not None and office.process is not None:
            office.process.kill()
        os._exit(1)

    watchdog = threading.Timer(deadline_seconds, time_out)
    watchdog.daemon = True
    watchdog.start()
    try:
        office = Office(work)
        body(office, work)
    finally:
        if office is not None:
            office.stop()
        watchdog.cancel()
        shutil.rmtree(work, ignore_errors=True)
