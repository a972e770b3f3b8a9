import { Button } from "../../ui";
import { Database } from "../../ui/icons";
import { SettingsSection } from "./SettingsSection";

/** Where the backend service listens on this machine. */
export const BACKEND_BASE_URL = "http://localhost:3018";

const ROWS = [
  { title: "Export Data", line: "Download all auction data as CSV", button: "Export" },
  { title: "API Access", line: `Backend API: ${BACKEND_BASE_URL}`, button: "View Docs" },
];

/** Neither action is available yet: the buttons do nothing. */
export function DataManagementSection() {
  return (
    <SettingsSection title="Data Management" description="Manage your auction data" icon={Database}>
      <div className="space-y-4">
        {ROWS.map((row) => (
          <div key={row.title} className="flex items-center justify-between p-4 bg-bg-tertiary rounded-lg">
            <div>
              <p className="text-text-primary font-medium">{row.title}</p>
              <p className="text-text-muted text-sm">{row.line}</p>
            </div>
            <Button variant="secondary" size="sm">
              {row.button}
            </Button>
          </div>
        ))}
      </div>
    </SettingsSection>
  );
}
