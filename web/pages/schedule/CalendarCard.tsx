import { Button, Card } from "../../ui";
import type { Lot, StorePlatform } from "../../domain";
import { ChevronLeft, ChevronRight } from "../../ui/icons";
import { CalendarCell } from "./CalendarCell";
import { WEEKDAY_NAMES, monthGrid, monthHeading, todayInMonth } from "./monthGrid";
import { lotsOfDay } from "./scheduledLots";

export interface CalendarCardProps {
  viewed: Date;
  now: Date;
  lots: readonly Lot<StorePlatform>[];
  onPrevious: () => void;
  onToday: () => void;
  onNext: () => void;
}

export function CalendarCard({ viewed, now, lots, onPrevious, onToday, onNext }: CalendarCardProps) {
  const year = viewed.getFullYear();
  const month = viewed.getMonth();
  const today = todayInMonth(viewed, now);
  return (
    <Card className="lg:col-span-2 p-6">
      <div className="flex items-center justify-between mb-6">
        <h2 className="text-xl font-semibold text-text-primary">{monthHeading(viewed)}</h2>
        <div className="flex gap-2">
          <Button variant="ghost" size="sm" onClick={onPrevious} aria-label="Previous month">
            <ChevronLeft className="h-5 w-5" />
          </Button>
          <Button variant="secondary" size="sm" onClick={onToday}>
            Today
          </Button>
          <Button variant="ghost" size="sm" onClick={onNext} aria-label="Next month">
            <ChevronRight className="h-5 w-5" />
          </Button>
        </div>
      </div>
      <div className="grid grid-cols-7 gap-1 mb-2">
        {WEEKDAY_NAMES.map((name) => (
          <div key={name} className="text-center text-text-muted text-sm py-2">
            {name}
          </div>
        ))}
      </div>
      <div className="grid grid-cols-7 gap-1">
        {monthGrid(year, month).map((cell, position) => (
          // Keyed by position: after a month change only new positions play the entrance.
          <CalendarCell
            key={position}
            cell={cell}
            position={position}
            isToday={cell !== null && cell === today}
            lots={cell === null ? [] : lotsOfDay(lots, year, month, cell)}
          />
        ))}
      </div>
    </Card>
  );
}
