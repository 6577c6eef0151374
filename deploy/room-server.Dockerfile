# The room server's image: the project's own Release build on Debian 12, run unprivileged.
# Build from the repository's root: docker build -f deploy/room-server.Dockerfile -t tank-battle/room-server .
FROM debian:12 AS build
WORKDIR /src
COPY . .
RUN scripts/setup.sh \
 && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF \
 && cmake --build build -j"$(nproc)" --target room-server

FROM debian:12-slim
# What the headless battle links: the physics, the engine layer's libraries (no window or sound
# device is opened), zlib for the protocol.
RUN apt-get update \
 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      libbullet3.24 libsdl2-2.0-0 libopenal1 libstb0 zlib1g \
 && rm -rf /var/lib/apt/lists/*
COPY --from=build /src/build/bin/room-server /usr/local/bin/room-server
USER 65532:65532
EXPOSE 7000
# Under the orchestrator the SDK sidecar's port arrives as AGONES_SDK_HTTP_PORT.
ENTRYPOINT ["/usr/local/bin/room-server"]
CMD ["--port", "7000"]
