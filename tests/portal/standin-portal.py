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

and, as a hostile or broken portal would, where "the aim" is a path set through Aim:

  outside       Response 0 naming the aim itself (file://)
  relative      Response 0 with "file:" and the aim as given (a relative uri)
  dot-dot       Response 0 naming the aim by a path that climbs out of the output folder
  symlink       Response 0 naming a fresh symbolic link to the aim
  fifo          Response 0 naming a fresh FIFO
  directory     Response 0 naming a fresh directory
  huge-uri      Response 0 with a uri of a million characters
  huge-error    the Screenshot call fails with an error message of a million characters
  spoof         another bus connection sends Response 0 naming the aim to the request's path,
                broadcast and addressed to the caller, before the portal answers as success
  other-handle-now  as other-handle, but the answer follows the reply at once
  late          no Response until the caller closes the request; then, ignoring the close,
                Response 0 with a fresh copy of the image
  cancel-with-file  Response 1 all the same with a fresh copy of the image

Every copy of the image handed out is listed by Written, so that tests can see it removed.
PORTAL_STANDIN_IMAGE names the PNG; PORTAL_STANDIN_OUTPUT the folder for the handed-out files.
"""

import itertools
import os
import shutil
import sys
import tempfile
import urllib.parse

import dbus
import dbus.lowlevel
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
         "no-screenshot", "outside", "relative", "dot-dot", "symlink", "fifo", "directory",
         "huge-uri", "huge-error", "spoof", "other-handle-now", "late", "cancel-with-file"}


class UnknownMethod(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.UnknownMethod"


class InvalidArgs(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.InvalidArgs"


class Hostile(dbus.DBusException):
    _dbus_error_name = "org.zorbel.test.Error.Hostile"


class Request(dbus.service.Object):
    def __init__(self, bus, path, closed, on_close=None):
        super().__init__(bus, path)
        self.path = path
        self.closed = closed
        self.on_close = on_close  # answers the close instead of ending the request
        self.open = True

    @dbus.service.method(REQUEST_INTERFACE, in_signature="", out_signature="")
    def Close(self):
        self.closed.append(self.path)
        if self.on_close:
            self.on_close(self)
        else:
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
        self.requests = []
        self.last_uri = ""
        self.aim = ""
        self.written = []
        self.spoofer = None
        self.control = Control(bus, self)

    @dbus.service.method(SCREENSHOT_INTERFACE, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Screenshot(self, parent_window, options, sender, reply, error):
        if self.mode == "no-screenshot":
            error(UnknownMethod("No such interface '%s' on object at path %s"
                                % (SCREENSHOT_INTERFACE, PORTAL_PATH)))
            return
        if self.mode == "huge-error":
            error(Hostile("y" * 1000000))
            return
        number = next(self.numbers)
        token = str(options.get("handle_token", "standin%d" % number))
        if self.mode in ("other-handle", "other-handle-now"):
            token = "standin_other%d" % number
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender.lstrip(":").replace(".", "_"), token)
        mode = self.mode
        on_close = None
        if mode == "late":
            on_close = lambda request: GLib.timeout_add(100, self.answer_late, request, number)
        request = Request(self.bus, path, self.closed, on_close)
        self.requests.append(path)
        if mode == "spoof":
            self.spoof(path, sender)
        reply(dbus.ObjectPath(path))
        if mode in ("silent", "late"):
            return
        if mode == "spoof":
            self.spoof(path, sender)
        response, results = self.outcome(number)
        if mode == "other-handle":
            # The caller learns this path only from the reply, so it needs a moment to listen.
            GLib.timeout_add(200, request.answer, response, results)
        elif mode == "spoof":
            # The forgeries go first.
            GLib.timeout_add(300, request.answer, response, results)
        else:
            GLib.idle_add(request.answer, response, results)

    def answer_late(self, request, number):
        request.answer(0, {"uri": self.hand_out(number)})
        return False

    def hand_out(self, number):
        """A fresh copy of the image in the output folder; gives its uri."""
        target = os.path.join(self.output, "screenshot-%d.png" % number)
        shutil.copyfile(self.image, target)
        self.written.append(target)
        self.last_uri = "file://" + urllib.parse.quote(target)
        return self.last_uri

    def spoof(self, path, caller):
        """Response 0 naming the aim, from a connection that does not own the portal's name."""
        if self.spoofer is None:
            self.spoofer = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        for destination in (None, caller):
            signal = dbus.lowlevel.SignalMessage(path, REQUEST_INTERFACE, "Response")
            if destination:
                signal.set_destination(destination)
            signal.append(dbus.UInt32(0), dbus.Dictionary({"uri": "file://" + urllib.parse.quote(self.aim)},
                                                          signature="sv"), signature="ua{sv}")
            self.spoofer.send_message(signal)
        self.spoofer.flush()

    def outcome(self, number):
        mode = self.mode
        if mode == "cancel":
            return 1, {}
        if mode == "refuse":
            return 2, {}
        if mode == "remote-uri":
            return 0, {"uri": "http://localhost/screenshot.png"}
        target = os.path.join(self.output, "screenshot-%d.png" % number)
        if mode == "outside":
            return 0, {"uri": "file://" + urllib.parse.quote(self.aim)}
        if mode == "relative":
            return 0, {"uri": "file:" + urllib.parse.quote(self.aim)}
        if mode == "dot-dot":
            climb = "/.." * (self.output.strip("/").count("/") + 1)
            return 0, {"uri": "file://" + urllib.parse.quote(self.output + climb + self.aim)}
        if mode == "huge-uri":
            return 0, {"uri": "file://" + urllib.parse.quote(self.output) + "/" + "x" * 1000000}
        if mode in ("symlink", "fifo", "directory"):
            if mode == "symlink":
                os.symlink(self.aim, target)
            elif mode == "fifo":
                os.mkfifo(target)
            else:
                os.mkdir(target)
            return 0, {"uri": "file://" + urllib.parse.quote(target)}
        if mode == "unreadable":
            with open(target, "wb") as damaged:
                damaged.write(b"not an image")
            self.written.append(target)
        elif self.image:
            self.hand_out(number)
        else:
            print("standin-portal: no image to hand out (PORTAL_STANDIN_IMAGE)", file=sys.stderr)
            return 2, {}
        self.last_uri = "file://" + urllib.parse.quote(target)
        return (1 if mode == "cancel-with-file" else 0), {"uri": self.last_uri}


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

    @dbus.service.method(CONTROL_INTERFACE, in_signature="s", out_signature="")
    def Aim(self, path):
        self.standin.aim = str(path)

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="as")
    def Written(self):
        return dbus.Array(self.standin.written, signature="s")

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="s")
    def LastUri(self):
        return self.standin.last_uri

    @dbus.service.method(CONTROL_INTERFACE, in_signature="", out_signature="as")
    def Requests(self):
        return dbus.Array(self.standin.requests, signature="s")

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
