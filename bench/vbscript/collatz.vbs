' A tight integer loop in a function: Collatz chain lengths.
Function Steps(ByVal n)
  Dim count
  count = 0
  Do While n <> 1
    If n Mod 2 = 0 Then
      n = n \ 2
    Else
      n = 3 * n + 1
    End If
    count = count + 1
  Loop
  Steps = count
End Function

Function Run(limit)
  Dim i, s, best, bestAt
  best = 0
  bestAt = 0
  For i = 1 To limit
    s = Steps(i)
    If s > best Then
      best = s
      bestAt = i
    End If
  Next
  Run = bestAt & " " & best
End Function
