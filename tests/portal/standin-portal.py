#!/usr/bin/env python3
"""A stand-in for the desktop portal's Screenshot interface on a private session bus.

It owns org.freedesktop.portal.Desktop, answers Screenshot as the real portal does (the
request object at the path built from the caller's unique name and handle_token, exported
before the method's reply, its Response signal after the reply) and hands out copies of a
known PNG. How it answers is set by PORTAL_STANDIN_MODE and changed by tests through its
control interface org.zorbel.test.PortalStandIn:

  success       Response 0 with a file:// uri of a fresh copy of the image
  cancel        Response 1 (the user cancelled)
  refuse        Response 2 (the desktop refused or failed)
  silent        no Response at all, until the caller closes the request
  other-handle  the request lives at a path of the portal's choosing, not the predicted one
  remote-uri    Response 0 with an http:// uri
  unreadable    Response 0 with a file that is not an image
  no-screenshot the Screenshot interface is missing
  absent        (PORTAL_STANDIN_MODE only) exit at once without taking the portal's name

PORTAL_STANDIN_IMAGE names the PNG; PORTAL_STANDIN_OUTPUT the folder for the handed-out files.
"""

import itertools
import os
import shutil
import sys
import tempfile
import urllib.parse

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT_INTERFACE = "org.freedesktop.portal.Screenshot"
REQUEST_INTERFACE = "org.freedesktop.portal.Request"
CONTROL_INTERFACE = "org.zorbel.test.PortalStandIn"
CONTROL_PATH = "/org/zorbel/test/StandIn"
MODES = {"success", "cancel", "refuse", "silent", "other-handle", "remote-uri", "unreadable",
         "no-screenshot"}


class UnknownMethod(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.UnknownMethod"


class InvalidArgs(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.InvalidArgs"


class Request(dbus.service.Object):
    def __init__(self, bus, path, closed):
        super().__init__(bus, path)
        self.path = path
        self.closed = closed
        self.open = True

    @dbus.service.method(REQUEST_INTERFACE, in_signature="", out_signature="")
    def Close(self):
        self.closed.append(self.path)
        self.end()

    @dbus.service.signal(REQUEST_INTERFACE, signature="ua{sv}")
    def Response(self, response, results):
        pass

    def answer(self, response, results):
        if self.open:
            self.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            self.end()
        return False  # a one-off idle callback

    def end(self):
        if self.open:
            self.open = False
            self.remove_from_connection()


class StandIn(dbus.service.Object):
    def __init__(self, bus, loop):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.loop = loop
        self.mode = os.environ.get("PORTAL_STANDIN_MODE", "success")
        self.image = os.environ.get("PORTAL_STANDIN_IMAGE", "")
        self.output = os.environ.get("PORTAL_STANDIN_OUTPUT") or tempfile.gettempdir()
        self.numbers = itertools.count(1)
        self.closed = []
        self.last_uri = ""
        self.control = Control(bus, self)

    @dbus.service.method(SCREENSHOT_INTERFACE, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Screenshot(self, parent_window, options, sender, reply, error):
        if self.mode == "no-screenshot":
            error(UnknownMethod("No such interface '%s' on object at path %s"
                                % (SCREENSHOT_INTERFACE, PORTAL_PATH)))
            return
        number = next(self.numbers)
        token = str(options.get("handle_token", "standin%d" % number))
        if self.mode == "other-handle":
            token = "standin_other%d" % number
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender.lstrip(":").replace(".", "_"), token)
        request = Request(self.bus, path, self.closed)
        reply(dbus.ObjectPath(path))
        if self.mode == "silent":
            return
        response, results = self.outcome(number)
        if self.mode == "other-handle":
            # The caller learns this path only from the reply, so it needs a moment to listen.
            GLib.timeout_add(200, request.answer, response, results)
        else:
            GLib.idle_add(request.answer, response, results)

    def outcome(self, number):
        if self.mode == "cancel":
            return 1, {}
        if self.mode == "refuse":
            return 2, {}
        if self.mode == "remote-uri":
            return 0, {"uri": "http://localhost/screenshot.png"}
        target = os.path.join(self.output, "screenshot-%d.png" % number)
        if self.mode == "unreadable":
            with open(target, "wb") as damaged:
                damaged.write(b"not an image")
        elif self.image:
            shutil.copyfile(self.image, target)
        else:
            print("standin-portal: no image to hand out (PORTAL_STANDIN_IMAGE)", file=sys.stderr)
            return 2, {}
        self.last_uri = "file://" + urllib.parse.quote(target)
        return 0, {"uri": self.last_uri}


class Control(dbus.service.Object):
    def __init__(self, bus, standin):
        super().__init__(bus, CONTROL_PATH)
        self.standin = standin

    @dbus.service.method(CONTROL_INTERFACE, in_signature="ss", out_signature="")
    def Behave(self, mode, image):
        if mode not in MODES:
            raise InvalidArgs("unknown mode %r" % mode)
        self.standin.mode = str(mode)
        if image:
            self.standin.image = str(image)

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="s")
    def LastUri(self):
        return self.standin.last_uri

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="as")
    def ClosedRequests(self):
        return dbus.Array(self.standin.closed, signature="s")

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="")
    def Quit(self):
        GLib.idle_add(self.standin.loop.quit)


def main():
    mode = os.environ.get("PORTAL_STANDIN_MODE", "success")
    if mode == "absent":
        return 1
    if mode not in MODES:
        print("standin-portal: unknown PORTAL_STANDIN_MODE %r" % mode, file=sys.stderr)
        return 2
    DBusGMainLoop(set_as_default=True)
    loop = GLib.MainLoop()
    bus = dbus.SessionBus()
    bus.set_exit_on_disconnect(False)
    bus.add_signal_receiver(loop.quit, signal_name="Disconnected",
                            dbus_interface="org.freedesktop.DBus.Local")
    StandIn(bus, loop)
    if bus.request_name(PORTAL_NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("standin-portal: %s is taken" % PORTAL_NAME, file=sys.stderr)
        return 1
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
