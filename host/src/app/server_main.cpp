// gavelry-server: Gavelry's web document over HTTP on the loopback address.
// Prints its URL on one line, then serves until interrupted. Composed here,
// beside the desktop start-up, because it needs the application context and
// the handler that the transport in http/ must not know of.

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/api_admission.hpp"
#include "app/app_handler.hpp"
#include "app/server_args.hpp"
#include "app/version_line.hpp"
#include "app/store_mode.hpp"
#include "config/app_context.hpp"
#include "http/loopback_server.hpp"
#include "log/log.hpp"
#include "serve/wire_assets.hpp"
#include "store/copy/sqlite_to_postgres.hpp"
#include "store/postgres/postgres_store.hpp"
#include "store/sqlite/backup.hpp"

namespace {

using namespace gavelry;

// Stored assets through the wire layer (Brotli as stored, ETags, 304s);
// everything else, documents above all, by `inner` and never cached.
http::Answer over_the_wire(const serve::WireAssets& wire, http::Answer inner) {
  return [&wire, inner = std::move(inner)](const serve::Request& request) -> Result<serve::Response> {
    if (auto stored = wire.answer(request)) return std::move(*stored);
    Result<serve::Response> response = inner(request);
    if (response && response->header("Cache-Control") == nullptr) serve::WireAssets::mark_document(*response);
    return response;
  };
}

// Serves the app origin on the port until one of the `stop` signals arrives;
// with a store, "/api" is answered from it.
Result<void> serve_until_stopped(const app::ServerArgs& options, const sigset_t& stop) {
  const Result<config::AppContext> context = config::make_app_context();
  if (!context) return fail(context.error());
  Result<serve::AppOriginHandler> handler = app::make_app_origin_handler(*context);
  if (!handler) return fail(handler.error());
  const std::string origin(config::kAppOrigin);
  Result<serve::WireAssets> wire = serve::WireAssets::index(*context->assets, origin);
  if (!wire) return fail(wire.error());

  // The store outlives the server, whose threads use it until it stops.
  std::unique_ptr<app::StoreMode> store_mode;
  Result<std::unique_ptr<http::LoopbackServer>> server;
  std::atomic<std::uint16_t> own_port = options.port;
  if (options.data.empty()) {
    server = http::LoopbackServer::start(over_the_wire(*wire, std::move(*handler)), origin, options.port);
  } else {
    Result<std::unique_ptr<app::StoreMode>> opened = app::StoreMode::open(options.data);
    if (!opened) {
      return fail(Error{ErrorKind::InvalidArgument, "cannot open the store: " + opened.error().message, {},
                        opened.error().code});
    }
    store_mode = std::move(*opened);
    const app::StoreMode& mode = *store_mode;
    server = http::LoopbackServer::start(
        over_the_wire(*wire, [&mode, handler = std::move(*handler)](const serve::Request& request) {
          return mode.answer(handler, request);
        }),
        origin, options.port,
        [&mode, &own_port](const serve::Request& head) {
          return app::admit_api_request(head, own_port.load(), mode.store_kind());
        },
        app::kStoreServerThreads);
  }
  if (!server) return fail(server.error());
  own_port = (*server)->port();
  std::cout << (*server)->url() << std::endl;
  int signal = 0;
  sigwait(&stop, &signal);
  return {};
}

// --migrate-only: the store's schema brought up to date, and nothing else.
Result<void> migrate_only(const app::ServerArgs& options) {
  Result<std::unique_ptr<store::Store>> store = app::open_store(options.data);
  if (!store) return fail(store.error().kind, "cannot migrate the store: " + store.error().message);
  Result<int> version = (*store)->schema_version();
  if (!version) return fail(version.error().kind, "cannot read the store's schema version: " + version.error().message);
  std::cout << "gavelry-server: the " << (*store)->kind() << " store is at schema version " << *version << std::endl;
  return {};
}

// --copy-from: an SQLite store copied into the empty PostgreSQL store.
Result<void> copy_from(const app::ServerArgs& options) {
  if (!store::names_postgres_store(options.data)) {
    return fail(ErrorKind::InvalidArgument,
                "--copy-from copies into a PostgreSQL store: --data must be a postgresql:// URI or a conninfo");
  }
  Result<store::CopySummary> copied = store::copy_sqlite_to_postgres(options.copy_from, options.data);
  if (!copied) return fail(copied.error().kind, "cannot copy '" + options.copy_from + "': " + copied.error().message);
  std::cout << "gavelry-server: copied " << copied->lots << " lots, " << copied->bids << " bids, " << copied->photos
            << " photos and the lot numbers of "
            << copied->days << " days" << std::endl;
  return {};
}

// --backup and --restore copy SQLite files; a PostgreSQL server has its own tools.
Result<void> refuse_postgres(const app::ServerArgs& options, std::string_view option, std::string_view tool) {
  if (!store::names_postgres_store(options.data)) return {};
  return fail(ErrorKind::InvalidArgument,
              std::string(option) + " works on an SQLite store; for a PostgreSQL store, use " + std::string(tool));
}

// --backup: a checked copy of the store written to exactly OUT; its path printed.
Result<void> backup_to(const app::ServerArgs& options) {
  if (auto refused = refuse_postgres(options, "--backup", "pg_dump"); !refused) return refused;
  if (auto made = store::sqlite::backup_store_to(options.data, options.backup_to); !made) return made;
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(options.backup_to, ignored);
  std::cout << (absolute.empty() ? options.backup_to : absolute.string()) << std::endl;
  return {};
}

// --restore: the store replaced by FROM, once it is kept in a before-restore backup.
Result<void> restore_from(const app::ServerArgs& options) {
  if (auto refused = refuse_postgres(options, "--restore", "pg_restore"); !refused) return refused;
  Result<store::sqlite::Restored> restored = store::sqlite::restore_backup(options.data, options.restore_from);
  if (!restored) {
    return fail(restored.error().kind, "cannot restore '" + options.restore_from + "': " + restored.error().message);
  }
  std::cout << "gavelry-server: restored '" << options.restore_from << "' into '" << options.data << "'; ";
  if (restored->damaged_kept) {
    std::cout << "the damaged store is kept as it was in '" << restored->damaged_kept->string() << "'" << std::endl;
  } else if (restored->before_restore) {
    std::cout << "the store as it was is kept in '" << restored->before_restore->path.string() << "'" << std::endl;
  } else {
    std::cout << "there was no store before it to keep" << std::endl;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const Result<app::ServerArgs> options = app::parse_server_args(args);
  if (!options) {
    std::cerr << "gavelry-server: " << options.error().message << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << app::kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << app::version_line("gavelry-server") << '\n';
    return 0;
  }

  if (options->migrate_only || !options->copy_from.empty() || !options->backup_to.empty() ||
      !options->restore_from.empty()) {
    const Result<void> done = options->migrate_only           ? migrate_only(*options)
                              : !options->copy_from.empty()   ? copy_from(*options)
                              : !options->backup_to.empty()   ? backup_to(*options)
                                                              : restore_from(*options);
    if (!done) {
      log::standard_error().write({.code = done.error().code, .message = "gavelry-server: " + done.error().message});
      return 1;
    }
    return 0;
  }

  // Block the stop signals before the server starts its threads, so that only
  // this thread receives them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  if (const Result<void> served = serve_until_stopped(*options, stop); !served) {
    // A start-up failure is a line of the log, like every failure.
    log::standard_error().write({.code = served.error().code, .message = "gavelry-server: " + served.error().message});
    return 1;
  }
  return 0;
}
