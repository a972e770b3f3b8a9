#pragma once
// Command line of gavelry-server:
// [--port N] [--data STORE [--migrate-only | --copy-from FILE | --backup OUT | --restore FROM]] [--help]
// [--version].

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::app {

inline constexpr std::uint16_t kDefaultPort = 3018;

struct ServerArgs {
  std::uint16_t port = kDefaultPort;  // 0 lets the system pick a free port
  std::string data;                   // the store; empty: the demo, every "/api" path gets the document
  std::string copy_from;              // an SQLite store to copy into the (empty) PostgreSQL store, then exit
  std::string backup_to;              // a file to write a backup of the SQLite store to, then exit
  std::string restore_from;           // a backup to replace the SQLite store with, then exit
  bool migrate_only = false;          // bring the store's schema up to date, then exit
  bool help = false;
  bool version = false;  // print version_line("gavelry-server") and exit
};

// The options, or InvalidArgument with a one-line message (no trailing newline).
// --migrate-only, --copy-from, --backup and --restore each need --data, and
// exclude each other.
Result<ServerArgs> parse_server_args(std::span<const std::string_view> args);

inline constexpr std::string_view kUsage =
    "usage: gavelry-server [--port N] [--data STORE [--migrate-only | --copy-from FILE | --backup OUT |\n"
    "                      --restore FROM]]\n"
    "       gavelry-server --help | --version\n"
    "Serves Gavelry's web document on http://127.0.0.1:N/ (default port 3018; 0 picks a free port).\n"
    "With --data, the REST API under /api keeps lots and bids in STORE: a PostgreSQL database named by a\n"
    "postgresql:// URI or a key=value connection string (libpq's PG* variables fill in the rest), or else\n"
    "the SQLite file at that path (created with its folder when missing). Without it, every /api path gets\n"
    "the document.\n"
    "--migrate-only brings STORE's schema up to date and exits.\n"
    "--copy-from FILE copies the lots, bids and lot numbers of the SQLite store FILE into the empty\n"
    "PostgreSQL store STORE, in one transaction, and exits.\n"
    "--backup OUT writes a checked copy of the SQLite store STORE to the new file OUT (never replacing\n"
    "one), prints its path and exits; the store may be in use meanwhile.\n"
    "--restore FROM replaces the SQLite store STORE with the Gavelry store FROM, after keeping STORE in a\n"
    "before-restore backup in the folder backups beside it, and exits; refused while another program has\n"
    "STORE open. For a PostgreSQL store, use pg_dump and pg_restore.\n";

}  // namespace gavelry::app
