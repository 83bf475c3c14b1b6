"""A display that drops its first connections, as an X server does while it
resets after its last client left: listens on the abstract socket of display
NUMBER, closes the first DROPPED connections at once and forwards every later
one to the server of display TARGET. Writes "listening" to READY once it
accepts connections and one line a connection to LOG ("dropped" or
"forwarded").

usage: reset_once_proxy.py NUMBER TARGET DROPPED READY LOG
"""
import socket
import sys
import threading


def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for end in (source, sink):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def main():
    number, target, dropped, ready, log = sys.argv[1:6]
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind("\0/tmp/.X11-unix/X" + number)
    listener.listen(16)
    with open(ready, "w") as f:
        f.write("listening\n")
    accepted = 0
    while True:
        client, _ = listener.accept()
        accepted += 1
        with open(log, "a") as f:
            f.write("dropped\n" if accepted <= int(dropped) else "forwarded\n")
        if accepted <= int(dropped):
            client.close()
            continue
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.connect("/tmp/.X11-unix/X" + target)
        for a, b in ((client, server), (server, client)):
            threading.Thread(target=pump, args=(a, b), daemon=True).start()


if __name__ == "__main__":
    main()
