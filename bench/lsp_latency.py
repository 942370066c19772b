#!/usr/bin/env python3
"""Latency of the language server: the time from a didChange on a program of about 5,000 lines
to the publishDiagnostics for that change, over 100 edits of each of three kinds; then the time
from a hover sent with a didChange to the hover's answer, over as many edits.

Usage:
    lsp_latency.py [SERVER] [--lines N] [--edits N] [--syntax-error-line N]

SERVER is the vornix-ls binary (default: build/vornix-ls). The program, its specification and
its generalized operators come from bench/generate.py, sized to about N lines. Each edit types
one character into an operand of a micro-operation or takes it out again, so every check sees
a program of the same size; the next edit is sent only once the previous one's diagnostics
have arrived. The time ends when the last byte of the notification has been read (decoding it
is the client's work). Prints the median, the quartiles and the extremes in milliseconds.
The other two kinds of edit: one more micro-operation listed at the end of the first
micro-instruction's list, then taken out again; and a digit typed at the end of the last
micro-operation's name (one no element has then, so that the micro-instructions listing the old
name list an undefined one and the renamed one is unused), then taken out again.
The hovers ask about the first operand of the last micro-operation, each written in one piece
with an edit as above (as an editor asks while the user types); the time ends when the answer
has been read, and the edit's diagnostics are awaited before the next one.
With --syntax-error-line, that line (or the first after it with one) loses its first ':' or
'=', so the exact parse stops there and every check also runs the recovering parse.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PUBLICATION_HEAD = re.compile(rb'^\{"jsonrpc":"2\.0","method":"textDocument/publishDiagnostics",'
                              rb'"params":\{"uri":"[^"]*","version":(\d+)')
OPERAND_NAME = re.compile(r"[A-Za-z][A-Za-z0-9_]*(?=[ \t\[(]|$)")


class Connection:
    """Framed JSON-RPC over the server's standard streams."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def send(self, message):
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive_body(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise EOFError("the server closed its output")
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        return self.process.stdout.read(length)

    def wait_for(self, predicate):
        while True:
            message = json.loads(self.receive_body())
            if predicate(message):
                return message

    def wait_for_answer(self, identifier):
        """Returns once the answer to request `identifier` has arrived, and the versions of the
        publications that came before it (read from their heads, as in wait_for_diagnostics)."""
        versions = set()
        while True:
            body = self.receive_body()
            found = PUBLICATION_HEAD.match(body)
            if found:
                versions.add(int(found.group(1)))
                continue
            message = json.loads(body)
            if message.get("id") == identifier and "method" not in message:
                return message, versions

    def send_together(self, messages):
        frames = b""
        for message in messages:
            body = json.dumps(message).encode()
            frames += b"Content-Length: %d\r\n\r\n" % len(body) + body
        self.process.stdin.write(frames)
        self.process.stdin.flush()

    def wait_for_diagnostics(self, version):
        """Returns once the diagnostics of `version` have arrived, without decoding them: the
        decoding is the client's time, not the server's. The version is read from the head of
        the message when it comes first there, as this server writes it."""
        while True:
            body = self.receive_body()
            found = PUBLICATION_HEAD.match(body)
            if found:
                if int(found.group(1)) == version:
                    return
                continue
            message = json.loads(body)
            if (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"].get("version") == version):
                return


def generate(folder, lines):
    """A generated program of about `lines` lines; returns its path."""
    size = 0.1
    for _ in range(3):
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(size), "1", folder],
                       check=True, stdout=subprocess.DEVNULL)
        path = os.path.join(folder, "run", "prog.txt")
        with open(path, encoding="utf-8") as program:
            count = sum(1 for _ in program)
        if abs(count - lines) <= lines // 100:
            break
        size *= lines / count
    return path


def edit_place(text):
    """Line and character of the first operand that starts just after the ":= " of a
    micro-operation: a character typed there goes into the operand's name."""
    for number, line in enumerate(text.split("\n")):
        at = line.find(":= ")
        if line.startswith("y") and at >= 0 and OPERAND_NAME.match(line, at + 3):
            return number, at + 3
    raise ValueError("no assignment of an operand in the program")


def list_place(text):
    """Line and character of the end of the first micro-instruction's line, and the name of the
    last micro-operation (listed there by the edit)."""
    lines = text.split("\n")
    names = [line.split(":", 1)[0] for line in lines if re.match(r"y[0-9]+:", line)]
    for number, line in enumerate(lines):
        if re.match(r"Y[0-9]+ = ", line):
            return number, len(line), names[-1]
    raise ValueError("no micro-instruction in the program")


def rename_place(text):
    """Line and character of the end of the name of the last micro-operation, and a digit that
    makes that name one no element of the program has."""
    lines = text.split("\n")
    number = max(index for index, line in enumerate(lines) if re.match(r"y[0-9]+:", line))
    name = lines[number].split(":", 1)[0]
    for digit in "0123456789":
        if not re.search(r"\b%s%s\b" % (name, digit), text):
            return number, len(name), digit
    raise ValueError("every digit after %s makes a name of the program" % name)


def hover_place(text):
    """Line and character of the first operand of the last micro-operation."""
    lines = text.split("\n")
    for number in range(len(lines) - 1, -1, -1):
        line = lines[number]
        at = line.find(": ")
        if line.startswith("y") and ":= " in line and OPERAND_NAME.match(line, at + 2):
            return number, at + 2
    raise ValueError("no micro-operation with an operand in the program")


def summary(timings):
    quartiles = statistics.quantiles(timings, n=4)
    return (f"median {statistics.median(timings):.2f} ms, quartiles {quartiles[0]:.2f} / "
            f"{quartiles[2]:.2f} ms, min {min(timings):.2f} ms, max {max(timings):.2f} ms")


def break_line(text, number):
    """The text with the first ':' or '=' of the first line at or after line `number` (from 1)
    that has one taken out, and that line's number."""
    lines = text.split("\n")
    for index in range(number - 1, len(lines)):
        found = [at for at in (lines[index].find(":"), lines[index].find("=")) if at >= 0]
        if found:
            at = min(found)
            lines[index] = lines[index][:at] + lines[index][at + 1:]
            return "\n".join(lines), index + 1
    raise ValueError("no ':' or '=' after line %d" % number)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("server", nargs="?", default=os.path.join(HERE, "..", "build", "vornix-ls"))
    parser.add_argument("--lines", type=int, default=5000)
    parser.add_argument("--edits", type=int, default=100)
    parser.add_argument("--syntax-error-line", type=int, default=0)
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        path = generate(os.path.join(folder, "w1", "w2"), arguments.lines)
        with open(path, encoding="utf-8") as program:
            text = program.read()
        broken = None
        if arguments.syntax_error_line:
            text, broken = break_line(text, arguments.syntax_error_line)
        uri = "file://" + path
        server = Connection([os.path.abspath(arguments.server)])
        server.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                     "params": {"processId": None, "capabilities": {}}})
        server.wait_for(lambda m: m.get("id") == 1)
        server.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
        server.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                     "params": {"textDocument": {"uri": uri, "languageId": "vornix",
                                                 "version": 0, "text": text}}})

        def published(version):
            return lambda m: (m.get("method") == "textDocument/publishDiagnostics"
                              and m["params"].get("version") == version)

        first = server.wait_for(published(0))
        line, character = edit_place(text)

        def change(version):
            end = character + (0 if version % 2 else 1)
            return {"jsonrpc": "2.0", "method": "textDocument/didChange",
                    "params": {"textDocument": {"uri": uri, "version": version},
                               "contentChanges": [{
                                   "range": {"start": {"line": line, "character": character},
                                             "end": {"line": line, "character": end}},
                                   "text": "q" if version % 2 else ""}]}}

        def typed(version, at_line, at, text):
            """Types `text` at the place on odd versions and takes it out on even ones."""
            end = at + (0 if version % 2 else len(text))
            return {"jsonrpc": "2.0", "method": "textDocument/didChange",
                    "params": {"textDocument": {"uri": uri, "version": version},
                               "contentChanges": [{
                                   "range": {"start": {"line": at_line, "character": at},
                                             "end": {"line": at_line, "character": end}},
                                   "text": text if version % 2 else ""}]}}

        def measure(versions, make_change):
            timings = []
            for version in versions:
                start = time.perf_counter()
                server.send(make_change(version))
                server.wait_for_diagnostics(version)
                timings.append((time.perf_counter() - start) * 1000)
            return timings

        timings = measure(range(1, arguments.edits + 1), change)
        list_line, list_end, listed = list_place(text)
        base = arguments.edits
        list_timings = measure(range(base + 1, base + arguments.edits + 1),
                               lambda version: typed(version, list_line, list_end, " " + listed))
        name_line, name_end, digit = rename_place(text)
        base += arguments.edits
        name_timings = measure(range(base + 1, base + arguments.edits + 1),
                               lambda version: typed(version, name_line, name_end, digit))
        base += arguments.edits
        hover_line, hover_character = hover_place(text)
        hovers = []
        empty = 0  # answers without a hover (a syntax error can hide the operand)
        for version in range(base + 1, base + arguments.edits + 1):
            hover = {"jsonrpc": "2.0", "id": 10 + version, "method": "textDocument/hover",
                     "params": {"textDocument": {"uri": uri},
                                "position": {"line": hover_line, "character": hover_character}}}
            start = time.perf_counter()
            server.send_together([change(version), hover])
            answer, versions = server.wait_for_answer(10 + version)
            hovers.append((time.perf_counter() - start) * 1000)
            empty += not answer.get("result")
            if version not in versions:
                server.wait_for_diagnostics(version)
        server.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
        server.wait_for(lambda m: m.get("id") == 2)
        server.send({"jsonrpc": "2.0", "method": "exit"})
        status = server.process.wait(timeout=10)

    print(f"program: {text.count(chr(10))} lines, {len(text)} bytes, "
          f"{len(first['params']['diagnostics'])} diagnostics"
          + (f", a syntax error on line {broken}" if broken else ""))
    print(f"didChange -> publishDiagnostics over {len(timings)} edits: {summary(timings)}")
    print(f"  a micro-instruction's list ({listed} listed at the end of line {list_line + 1}), "
          f"over {len(list_timings)} edits: {summary(list_timings)}")
    print(f"  a micro-operation's name (a '{digit}' after it, line {name_line + 1}), "
          f"over {len(name_timings)} edits: {summary(name_timings)}")
    print(f"hover sent with a didChange -> its answer over {len(hovers)} edits: {summary(hovers)}"
          + (f" ({empty} found nothing)" if empty else ""))
    print(f"server exit status: {status}")


if __name__ == "__main__":
    main()
