-- Every task read first ticks off overdue auto-completing tasks; this keeps that look-up small.
CREATE INDEX todos_auto_complete_due ON todos(due_at) WHERE auto_complete = 1 AND auto_completed = 0;
