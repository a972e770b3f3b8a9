import type { ReactNode } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, RISE_IN, SpotlightSurface, useFileDrop, withDelay } from "../../ui";

export interface SettingsLayoutProps {
  /** The save button, top right. */
  save: ReactNode;
  /** A line under the heading: why loading or saving failed. */
  notice?: ReactNode;
  sections: ReactNode[];
  /** Makes the whole page take files dropped onto it. */
  onDropFiles?: (files: File[]) => void;
  /** What the highlight says while files are dragged over the page. */
  dropText?: string;
}

/** The settings page's frame: heading and save button, then the sections rising in one after another. */
export function SettingsLayout({ save, notice, sections, onDropFiles, dropText }: SettingsLayoutProps) {
  const { over, dropProps, dropInput } = useFileDrop(onDropFiles);
  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)" dropProps={dropProps}>
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Settings</h1>
          <p className="text-text-secondary mt-1">Configure Gavelry preferences</p>
        </div>
        {save}
      </motion.div>
      {notice}

      <div className="space-y-6">
        {sections.map((section, index) => (
          <motion.div key={index} {...withDelay(RISE_IN, 0.1 * (index + 1))}>
            {section}
          </motion.div>
        ))}
      </div>
      {dropInput}
      {over && (
        <div className="pointer-events-none absolute inset-0 z-30 flex justify-center rounded-2xl border-2 border-dashed border-nv-yellow bg-nv-yellow/5 pt-40">
          <p className="h-fit rounded-lg bg-dark-card px-4 py-2 text-sm font-semibold text-nv-yellow shadow-lg">{dropText}</p>
        </div>
      )}
    </SpotlightSurface>
  );
}
