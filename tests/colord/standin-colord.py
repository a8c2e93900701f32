#!/usr/bin/env python3
"""A stand-in for colord's D-Bus interface, on a private bus that the test takes for the system bus.

It owns org.freedesktop.ColorManager and answers what a client needs to find a monitor's
profile: FindDeviceByProperty("XRANDR_name", output) gives the device, the device's Profiles
property (the default first) the profile, the profile's Filename property its file. Tests set
which output has which file through the control interface org.zorbel.test.ColordStandIn
(SetProfile(output, filename); an empty filename removes the device), and it signals the
change as colord does: DeviceAdded, DeviceChanged (a new default profile) or DeviceRemoved.
It prints "ready" once it owns the name.
"""

import re
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.ColorManager"
PATH = "/org/freedesktop/ColorManager"
DEVICE_INTERFACE = "org.freedesktop.ColorManager.Device"
PROFILE_INTERFACE = "org.freedesktop.ColorManager.Profile"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL_INTERFACE = "org.zorbel.test.ColordStandIn"


class NotFound(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.ColorManager.NotFound"


class InvalidArgs(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.InvalidArgs"


def object_name(text):
    return re.sub(r"[^A-Za-z0-9_]", "_", text)


class Profile(dbus.service.Object):
    def __init__(self, bus, path, filename):
        super().__init__(bus, path)
        self.filename = filename

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != PROFILE_INTERFACE or name != "Filename":
            raise InvalidArgs(name)
        return dbus.String(self.filename)


class Device(dbus.service.Object):
    def __init__(self, bus, path, profile_path):
        super().__init__(bus, path)
        self.profile_path = profile_path

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != DEVICE_INTERFACE or name != "Profiles":
            raise InvalidArgs(name)
        return dbus.Array([dbus.ObjectPath(self.profile_path)], signature="o")


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.devices = {}  # output name -> (device, profile)
        self.count = 0

    @dbus.service.method(NAME, in_signature="ss", out_signature="o")
    def FindDeviceByProperty(self, key, value):
        if key != "XRANDR_name" or value not in self.devices:
            raise NotFound("no device with %s=%s" % (key, value))
        return dbus.ObjectPath(self.devices[value][0].__dbus_object_path__)

    @dbus.service.signal(NAME, signature="o")
    def DeviceAdded(self, path):
        pass

    @dbus.service.signal(NAME, signature="o")
    def DeviceChanged(self, path):
        pass

    @dbus.service.signal(NAME, signature="o")
    def DeviceRemoved(self, path):
        pass

    @dbus.service.method(CONTROL_INTERFACE, in_signature="ss", out_signature="")
    def SetProfile(self, output, filename):
        device, profile = self.devices.pop(output, (None, None))
        if profile:
            profile.remove_from_connection()
        if not filename:
            if device:
                path = device.__dbus_object_path__
                device.remove_from_connection()
                self.DeviceRemoved(path)
            return
        self.count += 1
        profile_path = "%s/profiles/icc_%d" % (PATH, self.count)
        profile = Profile(self.bus, profile_path, filename)
        if device:
            device.profile_path = profile_path
            self.devices[output] = (device, profile)
            self.DeviceChanged(device.__dbus_object_path__)
            return
        device = Device(self.bus, "%s/devices/xrandr_%s_%d" % (PATH, object_name(output), self.count), profile_path)
        self.devices[output] = (device, profile)
        self.DeviceAdded(device.__dbus_object_path__)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()  # the private bus of run-with-colord
    manager = Manager(bus)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, manager


if __name__ == "__main__":
    sys.exit(main())
