export function App() {
  return <main className="app-shell">vellux</main>;
}
