# The matchmaker's image: the project's own Release build on Debian 12, run unprivileged.
# Build from the repository's root: docker build -f deploy/matchmaker.Dockerfile -t tank-battle/matchmaker .
FROM debian:12 AS build
WORKDIR /src
COPY . .
RUN scripts/setup.sh \
 && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF \
 && cmake --build build -j"$(nproc)" --target matchmaker

FROM debian:12-slim
RUN apt-get update \
 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libssl3 ca-certificates \
 && rm -rf /var/lib/apt/lists/*
COPY --from=build /src/build/bin/matchmaker /usr/local/bin/matchmaker
USER 65532:65532
EXPOSE 8000
ENTRYPOINT ["/usr/local/bin/matchmaker"]
