import type { AnalyticsPeriod, AnalyticsReport, ImportReport } from "../../domain";
import { arrayOf, isFlag, isNumber, isText, optional, shaped } from "../shapes";

// Shape checks of the answers only a store gives.

const isPeriod = shaped<AnalyticsPeriod>({
  revenue: isNumber,
  lotsSold: isNumber,
  lotsEnded: isNumber,
  conversionRate: isNumber,
  bids: isNumber,
  bidsPerLot: isNumber,
  lotsCreated: isNumber,
  averageWinningBid: isNumber,
  averageDurationDays: isNumber,
});

export const isAnalyticsReport = shaped<AnalyticsReport>({
  days: isNumber,
  from: isText,
  to: isText,
  current: isPeriod,
  previous: isPeriod,
  trend: arrayOf(shaped({ from: isText, to: isText, revenue: isNumber })),
  platforms: arrayOf(shaped({ platform: isText, lots: isNumber, revenue: isNumber })),
});

export const isImportReport = shaped<ImportReport>({
  dryRun: isFlag,
  created: isNumber,
  lots: arrayOf(
    shaped({
      row: isNumber,
      title: isText,
      platform: isText,
      startingPrice: isNumber,
      status: isText,
      fileLotId: optional(isText),
      lotId: optional(isText),
    }),
  ),
  errors: arrayOf(shaped({ message: isText })),
  note: isText,
});
