/**
 * What each failed request writes to the console, followed by the error.
 * The first four are the demo's; the others belong to store mode.
 */
export const FAILURE_TEXTS = {
  stats: "Failed to fetch stats:",
  lots: "Failed to fetch lots:",
  bids: "Failed to fetch bids:",
  createLot: "Failed to create lot:",
  lot: "Failed to fetch lot:",
  lotBids: "Failed to fetch lot bids:",
  updateLot: "Failed to update lot:",
  deleteLot: "Failed to delete lot:",
  changeStatus: "Failed to change lot status:",
  placeBid: "Failed to record bid:",
  analytics: "Failed to fetch analytics:",
  importLots: "Failed to import lots:",
  exportLots: "Failed to export lots:",
  exportBids: "Failed to export bids:",
  backups: "Failed to fetch backups:",
  backUp: "Failed to back up the store:",
  restoreBackup: "Failed to restore backup:",
  photos: "Failed to fetch photos:",
  uploadPhoto: "Failed to upload photo:",
  reorderPhotos: "Failed to reorder photos:",
  deletePhoto: "Failed to delete photo:",
  settings: "Failed to fetch settings:",
  saveSettings: "Failed to save settings:",
  reviewListingFile: "Failed to check the listing file:",
  exportListingFile: "Failed to export the listing file:",
} as const;
