#!/usr/bin/python3
# A screen reader's reading of a program's windows over the desktop's accessibility bus (AT-SPI), without pause:
# every object's name, role, states, text, and of tables their cells and headers, again and again until the file
# named by --stop exists. Objects that go while they are read (a window closing) are no fault of the reader: a
# read that fails because its object or the program has gone is skipped.
#   read_over_atspi.py --program NAME --stop FILE
# Prints the number of rounds and objects read at the end; exits 1 when the program was never found.
import argparse
import os
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
TEXT = "org.a11y.atspi.Text"
TABLE = "org.a11y.atspi.Table"
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/a11y/atspi/accessible/root"
NULL = "/org/a11y/atspi/null"  # no object (a cell that is not there)
CALL_SECONDS = 1.0  # a read the program leaves unanswered that long (busy, or its object going) is given up


def accessibility_bus():
    session = dbus.SessionBus()
    bus = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    address = dbus.Interface(bus, "org.a11y.Bus").GetAddress()
    return dbus.bus.BusConnection(str(address))


class Reader:
    def __init__(self, bus, program):
        self.bus = bus
        self.program = program
        self.objects = 0
        self.gone_reads = {}

    def call(self, name, path, interface, method, *args):
        obj = self.bus.get_object(name, path, introspect=False)
        return getattr(dbus.Interface(obj, interface), method)(*args, timeout=CALL_SECONDS)

    def prop(self, name, path, interface, prop):
        return self.call(name, path, PROPERTIES, "Get", interface, prop)

    def application(self):
        """The bus name and root path of the program's application object, or None."""
        for name, path in self.call("org.a11y.atspi.Registry", ROOT, ACCESSIBLE, "GetChildren"):
            try:
                if str(self.prop(name, path, ACCESSIBLE, "Name")) == self.program:
                    return str(name), str(path)
            except dbus.DBusException:
                pass
        return None

    def read(self, name, path, depth=0):
        """Reads one object and its children."""
        if not name or path == NULL:
            return
        self.objects += 1
        self.prop(name, path, ACCESSIBLE, "Name")
        self.call(name, path, ACCESSIBLE, "GetRoleName")
        self.call(name, path, ACCESSIBLE, "GetState")
        self.call(name, path, ACCESSIBLE, "GetAttributes")
        interfaces = self.call(name, path, ACCESSIBLE, "GetInterfaces")
        if TEXT in interfaces:
            count = int(self.prop(name, path, TEXT, "CharacterCount"))
            self.call(name, path, TEXT, "GetText", 0, count)
            self.prop(name, path, TEXT, "CaretOffset")
        if TABLE in interfaces:
            rows = int(self.prop(name, path, TABLE, "NRows"))
            columns = int(self.prop(name, path, TABLE, "NColumns"))
            for column in range(min(columns, 40)):
                self.call(name, path, TABLE, "GetColumnDescription", column)
                self.call(name, path, TABLE, "GetColumnHeader", column)
            for row in range(min(rows, 20)):
                self.call(name, path, TABLE, "GetRowDescription", row)
                for column in range(min(columns, 40)):
                    cell = self.call(name, path, TABLE, "GetAccessibleAt", row, column)
                    self.read(str(cell[0]), str(cell[1]), depth + 1)
        if depth < 40:
            for child in self.call(name, path, ACCESSIBLE, "GetChildren"):
                try:
                    self.read(str(child[0]), str(child[1]), depth + 1)
                except dbus.DBusException as e:
                    self.gone(e)

    def gone(self, error):
        # An object that went while read, or a program that ended: the round goes on with what is left.
        known = ("UnknownObject", "UnknownMethod", "UnknownInterface", "NoReply", "ServiceUnknown", "Disconnected",
                 "InvalidArgs", "Failed", "Timeout")
        name = error.get_dbus_name() or ""
        if not any(k in name for k in known):
            raise error
        self.gone_reads[name] = self.gone_reads.get(name, 0) + 1

    def round(self):
        """One reading of every window; false when the program is not on the bus."""
        app = self.application()
        if app is None:
            return False
        for child in self.call(app[0], app[1], ACCESSIBLE, "GetChildren"):
            try:
                self.read(str(child[0]), str(child[1]))
            except dbus.DBusException as e:
                self.gone(e)
        return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--stop", required=True)
    args = parser.parse_args()
    reader = Reader(accessibility_bus(), args.program)
    rounds = found = 0
    while not os.path.exists(args.stop):
        try:
            read = reader.round()
        except dbus.DBusException as e:
            reader.gone(e)
            read = False
        rounds += 1
        found += read
        if not read:
            time.sleep(0.05)  # the program is not (or no longer) on the bus: looks again soon
    gone = ", ".join(f"{n} {name}" for name, n in sorted(reader.gone_reads.items()))
    print(f"reader: {rounds} rounds, {found} with the program, {reader.objects} objects read; gone: {gone or 'none'}")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
