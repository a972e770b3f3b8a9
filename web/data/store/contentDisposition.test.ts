import { describe, expect, it } from "vitest";
import { downloadFileName } from "./contentDisposition";

describe("downloadFileName", () => {
  it.each([
    ["the server's form", 'attachment; filename="gavelry-lots-20261215.csv"', "gavelry-lots-20261215.csv"],
    ["an unquoted name", "attachment; filename=bids.csv", "bids.csv"],
    ["spaces around the equals sign", 'attachment; filename = "a b.csv"', "a b.csv"],
    ["an escaped quote", 'attachment; filename="say \\"hi\\".csv"', 'say "hi".csv'],
    ["the extended name wins", "attachment; filename=\"plain.csv\"; filename*=UTF-8''caf%C3%A9.csv", "café.csv"],
    ["an extended name in another charset is skipped", "attachment; filename*=ISO-8859-1''x%E9.csv; filename=\"ok.csv\"", "ok.csv"],
    ["a broken escape in the extended name", "attachment; filename*=UTF-8''%E9%.csv; filename=\"ok.csv\"", "ok.csv"],
    ["a name with folders keeps its last part", 'attachment; filename="../../etc/lots.csv"', "lots.csv"],
    ["backslashes too", 'attachment; filename="C:\\\\temp\\\\bids.csv"', "bids.csv"],
    ["no name", "attachment", "fallback.csv"],
    ["an empty name", 'attachment; filename=""', "fallback.csv"],
    ["a name of dots", 'attachment; filename=".."', "fallback.csv"],
    ["no header", null, "fallback.csv"],
  ])("%s", (_case, header, expected) => {
    expect(downloadFileName(header, "fallback.csv")).toBe(expected);
  });
});
