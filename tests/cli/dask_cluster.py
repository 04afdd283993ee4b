#!/usr/bin/python3
"""For the tests: a Dask cluster of two worker processes on loopback, with
throwaway TLS keys, and one command run against it.

Usage: dask_cluster.py COMMAND [ARG]...
Every "{scheduler}" in the arguments becomes the scheduler's address; the
client's keys reach the command through Dask's own settings (environment
variables DASK_DISTRIBUTED__COMM__TLS__...), as a user's would. Exits with
the command's status.
"""

import logging
import os
import subprocess
import sys
import tempfile

os.environ.setdefault("DASK_LOGGING__DISTRIBUTED", "critical")

from distributed import LocalCluster  # noqa: E402
from distributed.security import Security  # noqa: E402


def main(command):
    security = Security.temporary()
    with tempfile.TemporaryDirectory(prefix="corvina-test-cluster-") as folder:

        def saved(name, text):
            path = os.path.join(folder, name)
            with open(path, "w", encoding="ascii") as out:
                out.write(text)
            # Dask reads each DASK_ value as a Python literal first; a bare
            # path whose random part reads like "8if" makes Python warn on
            # standard error, so the path goes as a quoted string.
            return repr(path)

        settings = dict(os.environ)
        settings.update({
            "DASK_DISTRIBUTED__COMM__REQUIRE_ENCRYPTION": "True",
            "DASK_DISTRIBUTED__COMM__TLS__CA_FILE": saved("ca.pem", security.tls_ca_file),
            "DASK_DISTRIBUTED__COMM__TLS__CLIENT__CERT":
                saved("client.pem", security.tls_client_cert),
            "DASK_DISTRIBUTED__COMM__TLS__CLIENT__KEY":
                saved("client-key.pem", security.tls_client_key),
        })
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                          protocol="tls://", security=security,
                          dashboard_address="127.0.0.1:0", worker_dashboard_address="127.0.0.1:0",
                          silence_logs=logging.CRITICAL, local_directory=folder) as cluster:
            args = [arg.replace("{scheduler}", cluster.scheduler_address) for arg in command]
            return subprocess.run(args, env=settings, check=False).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
