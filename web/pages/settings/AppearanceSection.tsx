import { Label } from "../../ui";
import { Palette } from "../../ui/icons";
import { SettingsSection } from "./SettingsSection";

/** Dark is the only theme: shown as chosen; light is shown as not yet available. Neither button acts. */
export function AppearanceSection() {
  return (
    <SettingsSection title="Appearance" description="Customize the look and feel" icon={Palette}>
      <div className="space-y-4">
        <Label className="mb-2 block">Theme</Label>
        <div className="flex gap-3">
          <button
            type="button"
            className="flex-1 p-4 bg-bg-tertiary border-2 border-nv-yellow rounded-lg text-center transition-all hover:scale-105"
          >
            <div className="w-8 h-8 bg-nv-black rounded-full mx-auto mb-2 border border-nv-yellow" />
            <span className="text-text-primary text-sm">Dark</span>
          </button>
          <button
            type="button"
            className="flex-1 p-4 bg-bg-tertiary border border-border rounded-lg text-center opacity-50 cursor-not-allowed"
          >
            <div className="w-8 h-8 bg-white rounded-full mx-auto mb-2 border border-gray-300" />
            <span className="text-text-muted text-sm">Light (Soon)</span>
          </button>
        </div>
      </div>
    </SettingsSection>
  );
}
