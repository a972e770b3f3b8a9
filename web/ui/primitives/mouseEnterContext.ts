import { createContext, useContext, type Dispatch, type SetStateAction } from "react";

export type MouseEnterState = [boolean, Dispatch<SetStateAction<boolean>>];

export const MouseEnterContext = createContext<MouseEnterState | undefined>(undefined);

/** Whether the pointer is over the enclosing tilt card, with its setter. */
export function useMouseEnter(): MouseEnterState {
  const state = useContext(MouseEnterContext);
  if (state === undefined) {
    throw new Error("useMouseEnter must be used within a MouseEnterProvider");
  }
  return state;
}
